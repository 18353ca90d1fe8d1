// The compact stored form read back: every value as packed, and bytes that
// end early or run on fail the reader, which then reads zeros, never part
// of a number.
#include "lib/packed_bytes.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace tp {
namespace TP_TEST_SCOPE {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// One of each kind of value, at the edges of its width.
std::vector<std::uint8_t> packed_sample() {
    std::vector<std::uint8_t> out;
    BytePacker p(out);
    for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128},
                                  std::uint64_t{300}, std::uint64_t{1} << 63, kMax})
        p.varint(v);
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{63},
                                 std::int64_t{-64}, kMin, -(kMin + 1)})
        p.signed_varint(v);
    p.fixed(0xbeef, 2);
    p.fixed(kMax, 8);
    p.real(-0.0);
    p.real(0.1);
    p.text("");
    p.text("Tovrane");
    return out;
}

TEST(PackedBytes, every_value_reads_back_as_packed) {
    const std::vector<std::uint8_t> bytes = packed_sample();
    ByteReader r(bytes);
    for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128},
                                  std::uint64_t{300}, std::uint64_t{1} << 63, kMax})
        EXPECT_EQ(r.varint(), v);
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{63},
                                 std::int64_t{-64}, kMin, -(kMin + 1)})
        EXPECT_EQ(r.signed_varint(), v);
    EXPECT_EQ(r.fixed(2), 0xbeefu);
    EXPECT_EQ(r.fixed(8), kMax);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.real()), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.real()), std::bit_cast<std::uint64_t>(0.1));
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.text(), "Tovrane");
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.more());
}

// Bytes that stop inside a value, or a number longer than 64 bits: the
// reader fails, answers zero (or nothing) and reads zeros from then on.
TEST(PackedBytes, bytes_that_end_early_or_run_on_fail_and_read_zeros) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int read;  // 0 varint, 1 signed varint, 2 fixed of 4, 3 real, 4 text
    };
    const Case cases[] = {
        {"no bytes", {}, 0},
        {"a varint cut after its first byte", {0xac}, 0},
        {"a varint cut after nine of ten bytes",
         {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         0},
        {"a varint past 64 bits", std::vector<std::uint8_t>(11, 0x81), 0},
        {"a signed varint cut short", {0xff, 0xff}, 1},
        {"a fixed width cut short", {1, 2, 3}, 2},
        {"a real cut short", {0, 0, 0, 0, 0, 0, 0xf0}, 3},
        {"a text longer than what is left", {5, 'a', 'b'}, 4},
        {"a text whose length is cut short", {0x85}, 4},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        switch (c.read) {
            case 0:
                EXPECT_EQ(r.varint(), 0u) << c.name;
                break;
            case 1:
                EXPECT_EQ(r.signed_varint(), 0) << c.name;
                break;
            case 2:
                EXPECT_EQ(r.fixed(4), 0u) << c.name;
                break;
            case 3:
                EXPECT_EQ(std::bit_cast<std::uint64_t>(r.real()), 0u) << c.name;
                break;
            default:
                EXPECT_EQ(r.text(), "") << c.name;
        }
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_FALSE(r.more()) << c.name;
        EXPECT_EQ(r.varint(), 0u) << c.name << ": read after the failure";
        EXPECT_EQ(r.fixed(1), 0u) << c.name << ": read after the failure";
    }
}

// Every prefix of a whole packing short of its end fails somewhere along the
// same reads; the whole reads clean.
TEST(PackedBytes, every_cut_of_a_packing_fails_its_reads) {
    const std::vector<std::uint8_t> bytes = packed_sample();
    const auto read_all = [](ByteReader& r) {
        for (int i = 0; i < 6; ++i)
            r.varint();
        for (int i = 0; i < 6; ++i)
            r.signed_varint();
        r.fixed(2);
        r.fixed(8);
        r.real();
        r.real();
        r.text();
        r.text();
    };
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ByteReader r(std::span<const std::uint8_t>(bytes).first(n));
        read_all(r);
        EXPECT_FALSE(r.ok()) << "cut after " << n << " of " << bytes.size() << " bytes";
    }
    ByteReader whole(bytes);
    read_all(whole);
    EXPECT_TRUE(whole.ok());
}

}  // namespace TP_TEST_SCOPE
}  // namespace tp
