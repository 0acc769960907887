// Helper of the fault-injection suite, playing the other program or the
// unlucky disk:
//   fault_tool lock DB MILLISECONDS   holds DB exclusively; prints "locked" once it has it
//   fault_tool random FILE BYTES SEED writes BYTES pseudo-random bytes to FILE
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace {

// Long enough to outwait any test's game start, short of a hang.
constexpr int kLockAcquireTimeoutMs = 30000;

int holdLock(const char* path, int milliseconds)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK) {
        std::fprintf(stderr, "fault_tool: cannot open %s: %s\n", path, sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, kLockAcquireTimeoutMs);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "fault_tool: cannot lock %s: %s\n", path, sqlite3_errmsg(db));
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int writeRandom(const char* path, long bytes, unsigned seed)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return 1;
    }
    std::mt19937 random(seed);
    for (long i = 0; i < bytes; ++i) std::fputc(static_cast<int>(random() & 0xFF), f);
    std::fclose(f);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "lock")) return holdLock(argv[2], std::atoi(argv[3]));
    if (argc == 5 && !std::strcmp(argv[1], "random"))
        return writeRandom(argv[2], std::atol(argv[3]), static_cast<unsigned>(std::atoi(argv[4])));
    std::fprintf(stderr, "usage: fault_tool lock DB MS | random FILE BYTES SEED\n");
    return 2;
}
