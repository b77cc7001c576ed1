// The main of the engine's test programs that draw through DirectDraw.
//
// Under Wine, DirectDraw draws through the host's OpenGL, and the host
// library's own teardown at process exit now and then crashes the host
// process ("double free or corruption", a segmentation fault) after every
// case has run and the results are printed: a fault outside this program
// (the engine frees nothing at exit; its shared DirectDraw object lives as
// long as the process), which would turn a passed run red. Once the
// results are out the process ends at once, with their exit code, without
// that teardown.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    // The runner's scripts read the result here when the host's teardown
    // still brings the process down while it ends (scripts/wine-run).
    if (const char* path = std::getenv("ZARV_RESULT_FILE")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%d\n", result);
            std::fclose(f);
        }
    }
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
