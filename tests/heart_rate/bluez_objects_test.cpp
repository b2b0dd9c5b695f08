/*
 * Picks object paths out of hand-built BlueZ object maps, with no bus involved: the device a
 * choice leads to, the characteristic to read below it, and the adapter to use. The helpers fill
 * in just the fields that such a pick looks at. Several tests erase the current winner and ask
 * again, so each lower rank shows in turn. An empty path is the answer when nothing fits.
 */
#include "heart_rate/bluez/bluez_objects.h"
#include "heart_rate/bluez/sensor_kinds.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
BluezObject device(const char* address, std::vector<std::string> uuids, bool connected = false,
                   bool paired = false) {
  BluezObject d;
  d.device = true;
  d.address = address;
  d.uuids = std::move(uuids);
  d.connected = connected;
  d.paired = paired;
  return d;
}
// The heart-rate UUID stands here in capitals, others in this file in small letters: a match must
// not depend on case.
const std::vector<std::string> HeartRate = {"00001800-0000-1000-8000-00805f9b34fb",
                                            "0000180D-0000-1000-8000-00805F9B34FB"};
const std::vector<std::string> Nothing = {};

BluezObject characteristic(const char* uuid) {
  BluezObject c;
  c.characteristic = true;
  c.uuid = uuid;
  return c;
}
BluezObject adapter(bool powered) {
  BluezObject a;
  a.adapter = true;
  a.powered = powered;
  return a;
}

const SensorChoice Auto{SensorChoice::Kind::Auto, {}};
const SensorKind& Strap = kindOf(Sensor::Strap);
const SensorKind& Bike = kindOf(Sensor::Bike);

// "/d" is both connected and paired, yet is not picked even when it is the last one left: offering
// a wanted service comes before any ranking.
TEST(BluezChoice, AutoPrefersConnectedThenPairedThenKnown) {
  BluezObjects objects{{"/a", device("00:00:00:00:00:0A", HeartRate)},
                       {"/b", device("00:00:00:00:00:0B", HeartRate, false, true)},
                       {"/c", device("00:00:00:00:00:0C", HeartRate, true)},
                       {"/d", device("00:00:00:00:00:0D", Nothing, true, true)}};
  // "/c" is connected but not paired, "/b" paired but not connected, so this settles which of the
  // two counts for more.
  EXPECT_EQ(BluezChoice::device(objects, Auto, Strap.services), "/c");
  objects.erase("/c");
  EXPECT_EQ(BluezChoice::device(objects, Auto, Strap.services), "/b");
  objects.erase("/b");
  EXPECT_EQ(BluezChoice::device(objects, Auto, Strap.services), "/a");
  objects.erase("/a");
  EXPECT_EQ(BluezChoice::device(objects, Auto, Strap.services), ""); // no heart-rate service
}

// Any of the bike's three services makes a bike, and a strap is none.
TEST(BluezChoice, AutoTakesABikeOfferingAnyOfItsServices) {
  BluezObjects objects{
      {"/strap", device("00:00:00:00:00:01", HeartRate, true)},
      {"/csc", device("00:00:00:00:00:02", {"00001816-0000-1000-8000-00805f9b34fb"}, false, true)},
      {"/power", device("00:00:00:00:00:03", {"00001818-0000-1000-8000-00805F9B34FB"})},
      {"/machine", device("00:00:00:00:00:04", {"00001826-0000-1000-8000-00805f9b34fb"})}};
  // The strap is connected, which would outrank the paired "/csc" if its services counted for a
  // bike.
  EXPECT_EQ(BluezChoice::device(objects, Auto, Bike.services), "/csc");
  objects.erase("/csc");
  // Neither connected nor paired, the last two tie. "/machine" wins although "/power" is written
  // first above, so the order of the paths decides, not that of insertion.
  EXPECT_EQ(BluezChoice::device(objects, Auto, Bike.services), "/machine"); // the first known
  objects.erase("/machine");
  EXPECT_EQ(BluezChoice::device(objects, Auto, Bike.services), "/power");
  objects.erase("/power");
  EXPECT_EQ(BluezChoice::device(objects, Auto, Bike.services), "");
}

TEST(BluezChoice, AnAddressTakesOnlyThatDeviceWhateverItOffers) {
  const BluezObjects objects{{"/a", device("AA:BB:CC:DD:EE:01", HeartRate, true)},
                             {"/b", device("aa:bb:cc:dd:ee:02", Nothing)}};
  // "/b" is not connected and offers nothing, while "/a" has both in its favour; the address alone
  // decides. It also matches across case, as BlueZ's side is in small letters here.
  EXPECT_EQ(BluezChoice::device(objects, {SensorChoice::Kind::Address, "AA:BB:CC:DD:EE:02"},
                                Strap.services),
            "/b");
  // An address nobody has gives no device, rather than falling back to the connected "/a".
  EXPECT_EQ(BluezChoice::device(objects, {SensorChoice::Kind::Address, "AA:BB:CC:DD:EE:03"},
                                Bike.services),
            "");
}

TEST(BluezChoice, TheMeasurementIsFoundByUuidUnderItsDevice) {
  const BluezObjects objects{
      {"/dev", device("00:00:00:00:00:01", HeartRate, true)},
      {"/dev/service0010/char0011", characteristic("00002a38-0000-1000-8000-00805f9b34fb")},
      {"/dev/service0010/char0013", characteristic("00002A37-0000-1000-8000-00805F9B34FB")},
      {"/dev2/service000c/char000d", characteristic("00002a37-0000-1000-8000-00805f9b34fb")},
      {"/devx/char", characteristic("00002a37-0000-1000-8000-00805f9b34fb")}};
  // "char0011" is under the device but has another UUID; "/dev2" and "/devx" have the right UUID
  // but merely begin with the same letters. The path must go on with a slash after "/dev".
  EXPECT_EQ(BluezChoice::reading(objects, "/dev", Strap.readings), "/dev/service0010/char0013");
  EXPECT_EQ(BluezChoice::reading(objects, "/dev3", Strap.readings), "");
}

// Fitness Machine's data first, then Cycling Power's, then CSC's, wherever they stand.
TEST(BluezChoice, ABikeIsReadThroughItsBestService) {
  BluezObjects objects{
      {"/bike/service000c/char000d", characteristic("00002a5b-0000-1000-8000-00805f9b34fb")},
      {"/bike/service0014/char0015", characteristic("00002a63-0000-1000-8000-00805f9b34fb")},
      {"/bike/service0020/char0021", characteristic("00002ad2-0000-1000-8000-00805f9b34fb")}};
  // The best characteristic has the last path, so taking the first match in path order would give
  // "char000d" instead. The order of the kind's readings has to lead the search.
  EXPECT_EQ(BluezChoice::reading(objects, "/bike", Bike.readings), "/bike/service0020/char0021");
  objects.erase("/bike/service0020/char0021");
  EXPECT_EQ(BluezChoice::reading(objects, "/bike", Bike.readings), "/bike/service0014/char0015");
  objects.erase("/bike/service0014/char0015");
  EXPECT_EQ(BluezChoice::reading(objects, "/bike", Bike.readings), "/bike/service000c/char000d");
  // The CSC characteristic is still there, but it is no reading of a strap.
  EXPECT_EQ(BluezChoice::reading(objects, "/bike", Strap.readings), "");
}

TEST(BluezChoice, AnAdapterThatIsOnFirst) {
  EXPECT_EQ(BluezChoice::adapter({}), "");
  // An adapter that is off is still better than none; it loses only to one that is on, even if
  // that has a later path.
  EXPECT_EQ(BluezChoice::adapter({{"/hci0", adapter(false)}}), "/hci0");
  EXPECT_EQ(BluezChoice::adapter({{"/hci0", adapter(false)}, {"/hci1", adapter(true)}}), "/hci1");
}
} // namespace
