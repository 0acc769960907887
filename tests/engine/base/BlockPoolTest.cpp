/*
 * Tests the block pool by itself, then the reference-counted objects and containers that draw on
 * its shared instance. The pool tests mostly make a local pool and watch its addresses and
 * counters; those on the shared pool compare its counts with values taken beforehand, since other
 * objects may hold blocks too. Under the address sanitizer the shared pool passes requests
 * through, so checks that rest on its reuse of blocks are skipped, and two further tests about
 * poisoned memory are compiled in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#if defined(__SANITIZE_ADDRESS__)
#define WS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The call sits in a nested #if because a preprocessor that
// lacks it would fail to parse the call, even after a false defined() on the same line.
#define WS_TEST_ASAN 1
#endif
#endif
#ifdef WS_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

using namespace engine;

namespace {

bool aligned(const void* p, std::size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Up to 256 bytes the table fits classes 16 apart; above that it fits four classes to each
// doubling, so 257 goes to 320 (64 apart), 513 to 640 (128 apart) and 40000 to 40960 (8192 apart).
// Zero bytes still count as a block of 16.
TEST(BlockPool, RequestsRoundUpToTheirSizeClass)
{
    struct Case {
        std::size_t asked, block;
    } cases[] = {
        {0, 16},     {1, 16},     {16, 16},    {17, 32},    {255, 256},  {256, 256},   {257, 320},
        {320, 320},  {321, 384},  {511, 512},  {512, 512},  {513, 640},  {1000, 1024}, {1025, 1280},
        {40000, 40960}, {65535, 65536}, {65536, 65536}, {65537, 65537}, // the largest passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.asked));
        EXPECT_EQ(BlockPool::blockSize(c.asked), c.block);
    }
}

TEST(BlockPool, AGivenBackBlockIsTheNextOneOfItsClass)
{
    BlockPool pool;
    void* a = pool.allocate(40);
    void* b = pool.allocate(40);
    EXPECT_NE(a, b);
    pool.deallocate(a, 40);
    EXPECT_EQ(pool.allocate(48), a) << "40 and 48 bytes share a class";
    void* other = pool.allocate(100);
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.blocksInUse(), 3u);
    pool.deallocate(other, 100);
    // The block was first asked for with 40 bytes, but any size of the same class gives it back to
    // the right place: both round up to 48.
    pool.deallocate(a, 48);
    pool.deallocate(b, 40);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, AStreamOfShortLivedBlocksStopsTakingChunks)
{
    BlockPool pool;
    struct Held {
        void* p;
        std::size_t size;
    };
    std::vector<Held> live;
    // A battle's worth of bullets: some made and some dropped every frame, never more than 200 at once.
    auto frame = [&] {
        // Sizes 96 to 160 fall in five different classes, so reuse has to work in each. The five
        // are added before the oldest are dropped, so 205 are held for a moment.
        for (std::size_t i = 0; i < 5; ++i) live.push_back({pool.allocate(96 + 16 * i), 96 + 16 * i});
        while (live.size() > 200) {
            pool.deallocate(live.front().p, live.front().size);
            live.erase(live.begin());
        }
    };
    // At five a frame the 200 are reached after 40 frames, so by frame 100 the pool has seen its
    // full load and the chunk count must stand still.
    for (int i = 0; i < 100; ++i) frame();
    const std::size_t chunks = pool.chunksAllocated();
    EXPECT_GT(chunks, 0u);
    for (int i = 0; i < 1000; ++i) frame();
    EXPECT_EQ(pool.chunksAllocated(), chunks) << "the blocks given back were not used again";
    for (const Held& h : live) pool.deallocate(h.p, h.size);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

// A reserve made ahead is what a later burst holds: no chunk is taken for
// it, the peak says how many were held at once, and a reserve already met
// takes nothing more.
TEST(BlockPool, AReserveCarriesABurstAndThePeakIsCounted)
{
    BlockPool pool;
    constexpr std::size_t kSize = 200, kBurst = 300;
    pool.reserve(kSize, kBurst);
    const std::size_t chunks = pool.chunksAllocated();
    EXPECT_GT(chunks, 0u);
    std::vector<void*> held;
    for (int round = 0; round < 3; ++round) {
        // 200, 199 and 198 bytes all round up to 208, so the three rounds share one reserve and
        // giving back with kSize finds the right class.
        for (std::size_t i = 0; i < kBurst; ++i) held.push_back(pool.allocate(kSize - round)); // one class
        for (void* p : held) pool.deallocate(p, kSize);
        held.clear();
    }
    EXPECT_EQ(pool.chunksAllocated(), chunks);
    EXPECT_EQ(pool.peakBlocks(kSize), kBurst);
    EXPECT_EQ(pool.peakBlocks(kSize * 4), 0u) << "another class held nothing";
    pool.reserve(kSize, kBurst);
    EXPECT_EQ(pool.chunksAllocated(), chunks);
}

TEST(BlockPool, BlocksAreAlignedAndDoNotOverlap)
{
    BlockPool pool;
    struct Block {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Block> blocks;
    for (std::size_t size : {1u, 8u, 24u, 100u, 250u, 300u, 700u, 5000u, 70000u}) {
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(pool.allocate(size));
            SCOPED_TRACE("size " + std::to_string(size));
            EXPECT_TRUE(aligned(p, BlockPool::kAlignment));
            // The fill is the block's index cut to a byte, so neighbours differ although the
            // values come round again after 256 blocks. It covers just the bytes asked for, not
            // the rounded-up rest.
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({p, size});
        }
    }
    // Each block still holds its own pattern: no other block was written over it.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto expected = static_cast<unsigned char>(i & 0xff);
        for (std::size_t j = 0; j < blocks[i].size; ++j)
            if (blocks[i].p[j] != expected) FAIL() << "block " << i << " was written over at byte " << j;
    }
    for (const Block& b : blocks) pool.deallocate(b.p, b.size);
}

TEST(BlockPool, TwoThreadsShareOnePool)
{
    // The image loader thread and the game's own thread make and drop objects at once.
    BlockPool pool;
    // Each thread fills its blocks with its own mark and checks the oldest before giving it back.
    // The check has to come before deallocate, as afterwards the other thread may own the block
    // and write to it.
    auto churn = [&pool](unsigned char mark) {
        std::vector<unsigned char*> held;
        for (int round = 0; round < 20000; ++round) {
            auto* p = static_cast<unsigned char*>(pool.allocate(64));
            std::memset(p, mark, 64);
            held.push_back(p);
            if (held.size() > 50) {
                unsigned char* q = held.front();
                held.erase(held.begin());
                for (int i = 0; i < 64; ++i)
                    if (q[i] != mark) return false; // the other thread was handed the same block
                pool.deallocate(q, 64);
            }
        }
        for (unsigned char* q : held) pool.deallocate(q, 64);
        return true;
    };
    bool loaderOk = false;
    std::thread loader([&] { loaderOk = churn(0xA5); });
    const bool mainOk = churn(0x5A);
    // The loader's result is a plain bool, so it may be read only once join has put the write
    // before the read.
    loader.join();
    EXPECT_TRUE(mainOk);
    EXPECT_TRUE(loaderOk);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, APassThroughPoolKeepsNothing)
{
    BlockPool pool(true);
    void* p = pool.allocate(64);
    pool.deallocate(p, 64);
    EXPECT_EQ(pool.chunksAllocated(), 0u);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, PooledContainersGiveTheirStorageBack)
{
    const std::size_t before = BlockPool::shared().blocksInUse();
    {
        PooledVector<int> v;
        for (int i = 0; i < 1000; ++i) v.push_back(i);
        EXPECT_EQ(v, std::vector<int>(v.begin(), v.end()));
        if (!BlockPool::shared().passesThrough()) {
            // Growing moves the vector through several buffers, and the old ones must have gone
            // back by now: 1000 ints sit in one block.
            EXPECT_EQ(BlockPool::shared().blocksInUse(), before + 1);
        }
    }
    EXPECT_EQ(BlockPool::shared().blocksInUse(), before);
}

// --- engine objects ---------------------------------------------------------

struct Counted : Ref {
    // The counter is not owned and must outlive the object, because the destructor writes to it.
    // It is a plain int, so objects dropped on two threads at once must not share one.
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
    char payload[40] = {};
};

struct alignas(64) Wide : Ref {
    float lanes[16] = {};
};

TEST(RefAllocation, AnObjectDroppedLeavesItsBlockToTheNextOfItsSize)
{
    if (BlockPool::shared().passesThrough()) GTEST_SKIP() << "under the sanitizer objects use its allocator";
    int deaths = 0;
    auto* first = new Counted(&deaths);
    // Kept as an address to compare; it is not read through after the release.
    void* where = first;
    first->release();
    EXPECT_EQ(deaths, 1);
    auto* second = new Counted(&deaths);
    EXPECT_EQ(static_cast<void*>(second), where);
    second->release();
}

TEST(RefAllocation, ObjectsAreAlignedForTheirType)
{
    std::vector<Ref*> made;
    for (int i = 0; i < 16; ++i) {
        auto* w = new Wide;
        EXPECT_TRUE(aligned(w, alignof(Wide)));
        made.push_back(w);
        Node* n = Node::create();
        EXPECT_TRUE(aligned(n, alignof(Node)));
        // create leaves one reference to the autorelease pool. This second one lets the release
        // loop below treat both kinds alike, and the drain then drops the last reference to each
        // node.
        n->retain();
        made.push_back(n);
    }
    for (Ref* r : made) r->release();
    AutoreleasePool::instance().drain(); // the nodes' own references, as a frame's end would
}

TEST(RefAllocation, ObjectsMadeAndDroppedOnTheLoaderThreadToo)
{
    const long live = Ref::liveObjectCount();
    const std::size_t blocks = BlockPool::shared().blocksInUse();
    auto churn = [] {
        int deaths = 0;
        std::vector<Counted*> held;
        for (int i = 0; i < 20000; ++i) {
            held.push_back(new Counted(&deaths));
            if (held.size() > 30) {
                held.front()->release();
                held.erase(held.begin());
            }
        }
        for (Counted* c : held) c->release();
        return deaths;
    };
    int loaderDeaths = 0;
    std::thread loader([&] { loaderDeaths = churn(); });
    const int mainDeaths = churn();
    loader.join();
    EXPECT_EQ(mainDeaths, 20000);
    EXPECT_EQ(loaderDeaths, 20000);
    EXPECT_EQ(Ref::liveObjectCount(), live);
    EXPECT_EQ(BlockPool::shared().blocksInUse(), blocks);
}

// The statement runs in a child process, so ending it does not end the test run. Its variables are
// static because an atexit handler must be a plain function, so the lambda can capture nothing.
TEST(RefAllocation, ObjectsReleasedWhileTheProcessEndsGiveTheirBlocksBack)
{
    // An object a static holder lets go of at exit comes after every test's
    // own objects: the shared pool must still be there for it.
    EXPECT_EXIT(
        {
            static long liveBefore = 0;
            static int deaths = 0;
            static Counted* heldToTheEnd = nullptr;
            liveBefore = Ref::liveObjectCount();
            heldToTheEnd = new Counted(&deaths);
            std::atexit([] {
                heldToTheEnd->release();
                // _Exit ends the process at once with the verdict as its status, in place of the 0
                // given to std::exit; calling exit again inside a handler would be undefined.
                std::_Exit(deaths == 1 && Ref::liveObjectCount() == liveBefore ? 0 : 1);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

#ifdef WS_TEST_ASAN
TEST(BlockPoolSanitized, AFreedBlockIsPoisonedUntilHandedOutAgain)
{
    BlockPool pool;
    void* p = pool.allocate(80);
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    pool.deallocate(p, 80);
    EXPECT_TRUE(__asan_address_is_poisoned(p)) << "a use after free of a pooled block goes unseen";
    // 80 bytes fill their class exactly, so offset 79 is the block's last byte and both ends are
    // checked.
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(p) + 79));
    void* again = pool.allocate(80);
    ASSERT_EQ(again, p);
    EXPECT_FALSE(__asan_address_is_poisoned(again));
    pool.deallocate(again, 80);
}

TEST(BlockPoolSanitized, AFreedEngineObjectIsSeenAsFreed)
{
    // Passing through hands the freed memory to the sanitizer's own allocator, which poisons it.
    // The address is only asked about below, not read.
    ASSERT_TRUE(BlockPool::shared().passesThrough());
    int deaths = 0;
    auto* c = new Counted(&deaths);
    void* where = c;
    c->release();
    EXPECT_TRUE(__asan_address_is_poisoned(where)) << "the sanitizer no longer sees engine objects die";
}
#endif

} // namespace
