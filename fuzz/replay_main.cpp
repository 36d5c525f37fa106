// Runs a fuzzer's entry function once over each file named, and over every
// file in each folder named, without libFuzzer: any compiler builds it, and a
// check that fails aborts the run as it would stop the fuzzer. A name that is
// missing, or a folder without files, fails too, so that seeds that moved
// cannot leave the run with nothing to read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Only some fuzzers set up what they need before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

// Dot files (.gitattributes) describe a folder; they are no seeds.
std::vector<fs::path> filesIn(const fs::path &folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

bool run(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A block of exactly the file's size, as libFuzzer hands over, so that
    // the address sanitizer sees a read past the end.
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[read.size()]);
    std::copy(read.begin(), read.end(), bytes.get());
    // Named before the run, so that the output of an abort says which file it was.
    std::printf("%s (%zu bytes)\n", file.c_str(), read.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(bytes.get(), read.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        std::error_code error;
        const std::vector<fs::path> files = fs::is_directory(path, error) ? filesIn(path) : std::vector{path};
        if (files.empty()) {
            std::fprintf(stderr, "%s: no files\n", argv[i]);
            return 1;
        }
        for (const fs::path &file : files) {
            if (!run(file)) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 1;
            }
            ++inputs;
        }
    }
    std::printf("%d inputs\n", inputs);
    return 0;
}
