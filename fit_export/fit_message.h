#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// The FIT base types we write: the type byte of a field definition. Bit 7 marks the
// multi-byte types, whose byte order the definition's architecture byte gives.
enum class FitBaseType : std::uint8_t {
  Enum = 0x00,
  Uint8 = 0x02,
  Uint16 = 0x84,
  Uint32 = 0x86,
  String = 0x07,
};

// One field of a message: its number in the profile, its base type and its value (a
// string's text in `text`, written with its terminating zero).
struct FitField {
  std::uint8_t number = 0;
  FitBaseType type = FitBaseType::Uint8;
  std::uint32_t value = 0;
  std::string text;
};

// A message as a table: its global number and the fields it carries, in writing order.
struct FitMessage {
  std::uint16_t global = 0;
  std::vector<FitField> fields;
};

// The bytes a field's value takes in a data record.
std::uint8_t fitFieldSize(const FitField& field);
} // namespace rideo
