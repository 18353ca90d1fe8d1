// The bytes of a compact stored form: whole numbers as LEB128 varints (a
// signed one zigzagged first), others little-endian in a fixed width, so a
// kept blob reads back the same on any machine. The reader fails rather than
// reading past the end, and reads zeros from then on.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class BytePacker {
  public:
    explicit BytePacker(std::vector<std::uint8_t>& out) : out_(out) {}
    void varint(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void signed_varint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void real(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
    void text(std::string_view s) {
        varint(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }

  private:
    std::vector<std::uint8_t>& out_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    bool more() const { return ok_ && at_ < in_.size(); }
    std::size_t left() const { return in_.size() - at_; }
    // Inlined where a stored form is read count after count: as a call it
    // took a searched page nearly half its unpacking of the folded lines.
    [[gnu::always_inline]] std::uint64_t varint() {
        // Most stored counts fit a byte.
        if (at_ < in_.size() && in_[at_] < 0x80) return in_[at_++];
        return long_varint();
    }
    std::int64_t signed_varint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t fixed(std::size_t bytes) {
        if (left() < bytes) return fail();
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(in_[at_ + i]) << (8 * i);
        at_ += bytes;
        return v;
    }
    double real() {
        if constexpr (std::endian::native == std::endian::little) {
            if (left() < 8) return std::bit_cast<double>(fail());
            double v;
            std::memcpy(&v, in_.data() + at_, 8);
            at_ += 8;
            return v;
        } else {
            return std::bit_cast<double>(fixed(8));
        }
    }
    std::string text() {
        const std::uint64_t n = varint();
        if (n > left()) {
            fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }

  private:
    std::uint64_t long_varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64 && at_ < in_.size(); shift += 7) {
            const std::uint8_t b = in_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    std::uint64_t fail() {
        ok_ = false;
        at_ = in_.size();
        return 0;
    }

    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace tp
