/*
 * Turns a list of messages into the bytes of a FIT file. file() passes them in order to append(),
 * which writes a definition record when the layout is not among the writer's current local types,
 * then the data record. The writer's layouts must mirror what a decoder has read so far, so a
 * writer serves one file and its records must keep their order. The header is built after the
 * records because it holds their size.
 */
#include "fit_export/fit_encoding.h"
#include "fit_export/fit_crc.h"
#include <algorithm>
#include <stdexcept>

namespace rideo {

namespace {
constexpr std::uint8_t DefinitionFlag = 0x40;
constexpr std::uint8_t LocalTypes = 16;
constexpr std::uint8_t HeaderSize = 14;
// Protocol 1.0: we use none of 2.0's developer fields or 64-bit types, and every decoder
// reads it. The profile version is the one our message and field numbers come from.
constexpr std::uint8_t ProtocolVersion = 0x10;
constexpr std::uint16_t ProfileVersion = 2132;

// Lowest byte first, as the definition's architecture byte declares: 0x1234 with size 2 gives 34
// 12.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> fieldDefinitions(const FitMessage& message) {
  std::vector<std::uint8_t> out;
  for (const FitField& field : message.fields) {
    out.push_back(field.number);
    out.push_back(fitFieldSize(field));
    out.push_back(static_cast<std::uint8_t>(field.type));
  }
  return out;
}
} // namespace

std::uint8_t fitFieldSize(const FitField& field) {
  switch (field.type) {
  case FitBaseType::Enum:
  case FitBaseType::Uint8:
    return 1;
  case FitBaseType::Uint16:
    return 2;
  case FitBaseType::Uint32:
    return 4;
  case FitBaseType::String:
    // The size must fit the definition's single byte: 254 characters and the terminating zero make
    // 255.
    if (field.text.size() > 254)
      throw std::logic_error("FIT string field too long");
    return static_cast<std::uint8_t>(field.text.size() + 1);
  }
  throw std::logic_error("unknown FIT base type");
}

namespace FitEncoding {
void append(FitRecordWriter& writer, const FitMessage& message) {
  if (message.fields.size() > 255)
    throw std::logic_error("too many FIT fields");
  // A string that is too long throws here, before the writer is changed. Its length is part of the
  // layout, so texts of different lengths need separate definitions.
  FitRecordWriter::Layout layout{message.global, fieldDefinitions(message)};
  auto found = std::find_if(writer.localTypes.begin(), writer.localTypes.end(), [&](const auto& l) {
    return l.global == layout.global && l.fieldDefinitions == layout.fieldDefinitions;
  });
  std::size_t local = static_cast<std::size_t>(found - writer.localTypes.begin());
  if (found == writer.localTypes.end()) {
    if (writer.localTypes.size() < LocalTypes) {
      local = writer.localTypes.size();
      writer.localTypes.push_back(layout);
    } else {
      // With all 16 in use, slots are replaced in turn: the 17th layout takes slot 0, the 18th
      // slot 1. A replaced layout is defined anew if it comes back.
      local = writer.nextReplaced;
      writer.nextReplaced = (writer.nextReplaced + 1) % LocalTypes;
      writer.localTypes[local] = layout;
    }
    std::vector<std::uint8_t>& out = writer.bytes;
    // The low four bits hold the local type: for type 3 this byte is 0x43 and the data record's
    // header 0x03.
    out.push_back(static_cast<std::uint8_t>(DefinitionFlag | local));
    out.push_back(0); // reserved
    out.push_back(0); // architecture: little-endian
    put(out, message.global, 2);
    out.push_back(static_cast<std::uint8_t>(message.fields.size()));
    out.insert(out.end(), layout.fieldDefinitions.begin(), layout.fieldDefinitions.end());
  }
  std::vector<std::uint8_t>& out = writer.bytes;
  out.push_back(static_cast<std::uint8_t>(local));
  for (const FitField& field : message.fields) {
    if (field.type == FitBaseType::String) {
      out.insert(out.end(), field.text.begin(), field.text.end());
      out.push_back(0);
    } else {
      put(out, field.value, fitFieldSize(field));
    }
  }
}

std::vector<std::uint8_t> file(const std::vector<FitMessage>& messages) {
  FitRecordWriter writer;
  for (const FitMessage& message : messages)
    append(writer, message);
  if (writer.bytes.size() > 0xFFFFFFFFu)
    throw std::length_error("FIT file too large");
  std::vector<std::uint8_t> out;
  out.reserve(HeaderSize + writer.bytes.size() + 2);
  out.push_back(HeaderSize);
  out.push_back(ProtocolVersion);
  put(out, ProfileVersion, 2);
  put(out, static_cast<std::uint32_t>(writer.bytes.size()), 4);
  for (const char c : {'.', 'F', 'I', 'T'})
    out.push_back(static_cast<std::uint8_t>(c));
  // Covers the 12 bytes written so far and completes the 14-byte header.
  put(out, FitCrc::of(out), 2);
  out.insert(out.end(), writer.bytes.begin(), writer.bytes.end());
  put(out, FitCrc::of(out), 2);
  return out;
}
} // namespace FitEncoding
} // namespace rideo
