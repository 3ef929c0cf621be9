// Turns a fuzz input into call arguments. Reads run past the end as zero bytes, so every input,
// the empty one included, decodes to some call.
#ifndef QUILLANE_FUZZ_SUPPORT_FUZZ_INPUT_H
#define QUILLANE_FUZZ_SUPPORT_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quillane::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

  std::uint32_t bits32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
    return value;
  }

  // Any 32-bit signed value.
  std::int32_t anyInteger() {
    const std::uint32_t bits = bits32();
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A value in [low, high], low <= high, from two bytes.
  std::int32_t integer(std::int32_t low, std::int32_t high) {
    const std::uint32_t range = static_cast<std::uint32_t>(std::int64_t{high} - low) + 1u;
    const std::uint32_t raw = (std::uint32_t{byte()} << 8) | byte();
    return static_cast<std::int32_t>(std::int64_t{low} + raw % range);
  }

  // Any double: a raw bit pattern (NaN payloads, infinities, subnormals, signed zeros), one of
  // the values arithmetic treats specially, or a small integer, chosen by a selector byte.
  double real() {
    const std::uint8_t selector = byte();
    if (selector < 128) {
      std::uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    if (selector < 192) {
      static constexpr double special[] = {
          0.0, -0.0, 1.0, -1.0, 0.5, 2.0,
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(),
          -std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::min(),
          std::numeric_limits<double>::max(),
          -std::numeric_limits<double>::max(),
          std::numeric_limits<double>::epsilon(),
          1e300, -1e-300, 3.141592653589793};
      return special[selector % (sizeof special / sizeof special[0])];
    }
    return static_cast<double>(static_cast<std::int8_t>(byte()));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_FUZZ_INPUT_H
