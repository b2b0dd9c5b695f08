/*
 * Checks the choices made over a map of BlueZ object paths: which strap to use, which
 * characteristic under it carries the measurement and which adapter to take. The maps are built by
 * hand, so no bus is needed, and an empty path means that nothing suited.
 */
#include "heart_rate/bluez/bluez_objects.h"
#include <gtest/gtest.h>

namespace {
BluezObject device(const char* address, bool heartRate, bool connected = false,
                   bool paired = false) {
  BluezObject d;
  d.device = true;
  d.address = address;
  // The heart-rate service (180D) is in upper case here, so the match has to ignore case.
  if (heartRate)
    d.uuids = {"00001800-0000-1000-8000-00805f9b34fb", "0000180D-0000-1000-8000-00805F9B34FB"};
  d.connected = connected;
  d.paired = paired;
  return d;
}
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

const StrapChoice Auto{StrapChoice::Kind::Auto, {}};

TEST(BluezChoice, AutoPrefersConnectedThenPairedThenKnown) {
  // Each erase takes away the current winner to show the next in rank. "/d" is both connected and
  // paired but lacks the service, so the service has to be checked before the rank.
  BluezObjects objects{{"/a", device("00:00:00:00:00:0A", true)},
                       {"/b", device("00:00:00:00:00:0B", true, false, true)},
                       {"/c", device("00:00:00:00:00:0C", true, true)},
                       {"/d", device("00:00:00:00:00:0D", false, true, true)}};
  EXPECT_EQ(BluezChoice::strap(objects, Auto), "/c");
  objects.erase("/c");
  EXPECT_EQ(BluezChoice::strap(objects, Auto), "/b");
  objects.erase("/b");
  EXPECT_EQ(BluezChoice::strap(objects, Auto), "/a");
  objects.erase("/a");
  EXPECT_EQ(BluezChoice::strap(objects, Auto), ""); // connected, but no heart-rate service
}

TEST(BluezChoice, AnAddressTakesOnlyThatDeviceWhateverItOffers) {
  // "/b" is chosen without the service and despite its lower-case address. The connected "/a"
  // never stands in for an address that is absent.
  const BluezObjects objects{{"/a", device("AA:BB:CC:DD:EE:01", true, true)},
                             {"/b", device("aa:bb:cc:dd:ee:02", false)}};
  EXPECT_EQ(BluezChoice::strap(objects, {StrapChoice::Kind::Address, "AA:BB:CC:DD:EE:02"}), "/b");
  EXPECT_EQ(BluezChoice::strap(objects, {StrapChoice::Kind::Address, "AA:BB:CC:DD:EE:03"}), "");
}

TEST(BluezChoice, TheMeasurementIsFoundByUuidUnderItsDevice) {
  // 2a38 is a different characteristic of the right device. "/dev2" and "/devx" only begin with
  // the same letters as "/dev" and do not lie under it.
  const BluezObjects objects{
      {"/dev", device("00:00:00:00:00:01", true, true)},
      {"/dev/service0010/char0011", characteristic("00002a38-0000-1000-8000-00805f9b34fb")},
      {"/dev/service0010/char0013", characteristic("00002A37-0000-1000-8000-00805F9B34FB")},
      {"/dev2/service000c/char000d", characteristic("00002a37-0000-1000-8000-00805f9b34fb")},
      {"/devx/char", characteristic("00002a37-0000-1000-8000-00805f9b34fb")}};
  EXPECT_EQ(BluezChoice::measurement(objects, "/dev"), "/dev/service0010/char0013");
  EXPECT_EQ(BluezChoice::measurement(objects, "/dev3"), "");
}

TEST(BluezChoice, AnAdapterThatIsOnFirst) {
  // An adapter that is off is still returned when no other is on, which keeps "off" distinct from
  // "none".
  EXPECT_EQ(BluezChoice::adapter({}), "");
  EXPECT_EQ(BluezChoice::adapter({{"/hci0", adapter(false)}}), "/hci0");
  EXPECT_EQ(BluezChoice::adapter({{"/hci0", adapter(false)}, {"/hci1", adapter(true)}}), "/hci1");
}
} // namespace
