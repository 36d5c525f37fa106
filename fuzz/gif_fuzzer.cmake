# The GIF block walker, fuzzed on its own library: nothing else needs building.
#   build/fuzz/fuzz/gif_walker_fuzzer CORPUS -dict=fuzz/gif.dict -max_total_time=600 -max_len=4096
target_compile_options(tervolo_codecs PRIVATE ${TERVOLO_SANITIZERS} -fsanitize=fuzzer-no-link)
target_link_options(tervolo_codecs INTERFACE ${TERVOLO_SANITIZERS})

add_executable(gif_walker_fuzzer gif_walker_fuzzer.cpp)
target_compile_options(gif_walker_fuzzer PRIVATE ${TERVOLO_SANITIZERS} -fsanitize=fuzzer)
target_link_options(gif_walker_fuzzer PRIVATE -fsanitize=fuzzer)
target_link_libraries(gif_walker_fuzzer PRIVATE tervolo_codecs)
