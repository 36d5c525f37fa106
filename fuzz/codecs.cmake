# The codec fuzzers; the codec library is instrumented like the main one.
#   build/fuzz/fuzz/kyv_fuzzer CORPUS tests/data/kyv -max_total_time=300 -max_len=4096
#   build/fuzz/fuzz/szdd_fuzzer CORPUS SEEDS -max_total_time=300 -max_len=4096
# where SEEDS holds a few files that `compress -r` wrote.
target_compile_options(tervolo_codecs PRIVATE ${TERVOLO_SANITIZERS} -fsanitize=fuzzer-no-link)
target_link_options(tervolo_codecs INTERFACE ${TERVOLO_SANITIZERS})

foreach(fuzzer IN ITEMS kyv_fuzzer szdd_fuzzer)
  add_executable(${fuzzer} ${fuzzer}.cpp)
  target_compile_options(${fuzzer} PRIVATE ${TERVOLO_SANITIZERS} -fsanitize=fuzzer)
  target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${fuzzer} PRIVATE tervolo_codecs)
endforeach()
