/*
 * Lays a rider out in fixed bytes and reads them back. Both directions go through the one table of
 * offsets and widths, so they cannot disagree on where a value lies; changing the table changes
 * how records already written are read.
 */
#include "profile/user_record.h"
#include "console/text_field.h"
#include <span>

namespace rideo {

namespace {
struct Field {
  std::size_t offset, width;
};
constexpr std::size_t Date = UserRecord::DateWidth;
constexpr Field Name{0, UserRecord::NameWidth};
constexpr Field StartDate{20, Date};
constexpr Field Age{30, 2};
constexpr Field Level{32, 2};
constexpr Field RideDate[4] = {{34, Date}, {44, Date}, {54, Date}, {64, Date}};
// Checks the join of name and start date and the end of the last date, 64 + 10 = 74. The offsets
// between have to be kept in step by hand.
static_assert(StartDate.offset == Name.width && RideDate[3].offset + Date == UserRecord::Size);

// The span looks into the record's own bytes: storing through it changes the record, which must
// outlive it.
std::span<std::uint8_t> at(UserRecord& record, Field field) {
  return std::span(record.bytes).subspan(field.offset, field.width);
}
std::span<const std::uint8_t> at(const UserRecord& record, Field field) {
  return std::span(record.bytes).subspan(field.offset, field.width);
}
} // namespace

UserRecord UserRecord::encode(const UserProfile& profile) {
  UserRecord record;
  TextField::store(at(record, Name), profile.name);
  Word16::store(at(record, Age), profile.age);
  TextField::store(at(record, StartDate), profile.startDate);
  Word16::store(at(record, Level), profile.level);
  for (int i = 0; i < 4; ++i)
    TextField::store(at(record, RideDate[i]), profile.workoutDates[i]);
  return record;
}

// Leaves profile.slot as it was; readSlot sets it afterwards.
void UserRecord::decode(const UserRecord& record, UserProfile& profile) {
  profile.name = TextField::read(at(record, Name));
  profile.age = Word16::read(at(record, Age));
  profile.startDate = TextField::read(at(record, StartDate));
  profile.level = Word16::read(at(record, Level));
  for (int i = 0; i < 4; ++i)
    profile.workoutDates[i] = TextField::read(at(record, RideDate[i]));
}
} // namespace rideo
