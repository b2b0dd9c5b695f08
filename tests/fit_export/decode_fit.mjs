// Decodes a FIT activity file with Garmin's official JavaScript decoder (@garmin/fitsdk,
// installed for the tests only) and checks it against what the ride log says; then reads it
// again with an independent decoder (fit-file-parser) that must agree.
// Usage: node decode_fit.mjs <fitsdk folder> <file.fit> <expected JSON>
// expected: {"seconds": 840, "laps": [240, 360, 240], "year": 2026,
//            "heartRate": true, "records": 841, "beats": {"30": 72}}
// A ride with a bike adds "bike": {"records": {"150": {"cadence": 90, "power": 250,
// "speed": 8.333, "distance": 425}, "99": null}, "laps": [{"avgCadence": 90, ...}, null],
// "session": {"avgPower": 200, "totalDistance": 833.33, ...}}; without it nothing of a bike
// may be in the file.
// Prints "ok" and exits 0, or prints each problem and exits 1.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [sdkFolder, file, expectedText] = process.argv.slice(2);
const sdk = join(sdkFolder, 'node_modules', '@garmin', 'fitsdk', 'src', 'index.js');
const { Decoder, Stream } = await import(pathToFileURL(sdk).href);
const expected = JSON.parse(expectedText);
const problems = [];
const check = (ok, what) => { if (!ok) problems.push(what); };
const near = (a, b) => typeof a === 'number' && Math.abs(a - b) <= 1;

const decoder = new Decoder(Stream.fromBuffer(readFileSync(file)));
check(decoder.isFIT(), 'not a FIT file');
check(decoder.checkIntegrity(), 'integrity check failed (size or CRC)');
const { messages, errors } = decoder.read();
check(errors.length === 0, `decoder errors: ${errors.map(String).join('; ')}`);
const list = (name) => messages[name] ?? [];

const fileIds = list('fileIdMesgs');
check(fileIds.length === 1, `${fileIds.length} file_id messages`);
const fileId = fileIds[0] ?? {};
check(fileId.type === 'activity', `file type ${fileId.type}`);
check(fileId.manufacturer === 'development', `manufacturer ${fileId.manufacturer}`);
check(typeof fileId.product === 'number', 'no product');
check(fileId.timeCreated instanceof Date, 'no time_created');

// The program names itself: a file_creator and the creator's device_info.
const creators = list('fileCreatorMesgs');
check(creators.length === 1 && creators[0].softwareVersion === 100,
  `file_creator ${JSON.stringify(creators)}`);
const devices = list('deviceInfoMesgs');
check(devices.length === 1, `${devices.length} device_info messages`);
const device = devices[0] ?? {};
check(device.deviceIndex === 'creator', `device_info index ${device.deviceIndex}`);
check(device.manufacturer === 'development', `device_info manufacturer ${device.manufacturer}`);
check(device.productName === 'RIDEOMETRICS', `device_info product name ${device.productName}`);
check(device.softwareVersion === 1, `device_info software version ${device.softwareVersion}`);
check(device.timestamp instanceof Date, 'device_info without timestamp');

const events = list('eventMesgs');
check(events.length === 2, `${events.length} events`);
check(events[0]?.event === 'timer' && events[0]?.eventType === 'start', 'no timer start first');
check(events.at(-1)?.event === 'timer' && /^stop/.test(events.at(-1)?.eventType ?? ''),
  'no timer stop last');

const records = list('recordMesgs');
if (expected.records !== undefined)
  check(records.length === expected.records, `${records.length} records, not ${expected.records}`);
records.forEach((r, i) => {
  if (i > 0) check(r.timestamp - records[i - 1].timestamp === 1000, `record ${i} not a second on`);
});
// expected.beats, when given: {"30": 72, "62": null} for the records at those seconds.
for (const [second, bpm] of Object.entries(expected.beats ?? {})) {
  const beat = records[Number(second)]?.heartRate;
  check(bpm === null ? beat === undefined || beat === null : beat === bpm,
    `record ${second} heart rate ${beat}, not ${bpm}`);
}
const withBeat = records.filter((r) => typeof r.heartRate === 'number').length;
check(expected.heartRate ? withBeat > 0 : withBeat === 0, `${withBeat} records with heart rate`);

const sessions0 = () => list('sessionMesgs')[0];
const laps = list('lapMesgs');
check(laps.length === expected.laps.length, `${laps.length} laps, not ${expected.laps.length}`);
laps.forEach((lap, i) => {
  const want = expected.laps[i];
  check(near(lap.totalElapsedTime, want), `lap ${i} elapsed ${lap.totalElapsedTime}, not ${want}`);
  check(near(lap.totalTimerTime, want), `lap ${i} timer ${lap.totalTimerTime}, not ${want}`);
  check(lap.startTime instanceof Date, `lap ${i} without start time`);
  // Each lap starts where the ones before it end.
  const before = expected.laps.slice(0, i).reduce((a, b) => a + b, 0);
  check(near((lap.startTime - (sessions0()?.startTime ?? 0)) / 1000, before),
    `lap ${i} starts ${lap.startTime?.toISOString?.()}, not ${before} s into the ride`);
  // expected.lapBeats, when given: whether each lap carries an average and maximum pulse.
  if (expected.lapBeats !== undefined) {
    const has = typeof lap.avgHeartRate === 'number' && typeof lap.maxHeartRate === 'number';
    check(has === expected.lapBeats[i], `lap ${i} heart rate ${lap.avgHeartRate}/${lap.maxHeartRate}`);
  }
});

const sessions = list('sessionMesgs');
check(sessions.length === 1, `${sessions.length} sessions`);
const session = sessions[0] ?? {};
check(session.sport === 'cycling', `sport ${session.sport}`);
check(session.subSport === 'indoorCycling', `sub-sport ${session.subSport}`);
check(near(session.totalElapsedTime, expected.seconds), `session elapsed ${session.totalElapsedTime}`);
check(near(session.totalTimerTime, expected.seconds), `session timer ${session.totalTimerTime}`);
check(session.numLaps === expected.laps.length, `session num_laps ${session.numLaps}`);
check(session.startTime instanceof Date && session.startTime.getUTCFullYear() === expected.year,
  `session starts ${session.startTime?.toISOString?.()}, not in ${expected.year}`);
// expected.start, when given: the ride's instant (ISO 8601), at the session and first record.
if (expected.start !== undefined) {
  check(session.startTime?.getTime?.() === Date.parse(expected.start),
    `session starts ${session.startTime?.toISOString?.()}, not ${expected.start}`);
  check(records[0]?.timestamp?.getTime?.() === Date.parse(expected.start),
    `first record at ${records[0]?.timestamp?.toISOString?.()}, not ${expected.start}`);
}
// expected.avgHeartRate and maxHeartRate, when given: the session's.
if (expected.avgHeartRate !== undefined)
  check(session.avgHeartRate === expected.avgHeartRate &&
    session.maxHeartRate === expected.maxHeartRate,
    `session heart rate ${session.avgHeartRate}/${session.maxHeartRate}, ` +
    `not ${expected.avgHeartRate}/${expected.maxHeartRate}`);
const sessionBeat = typeof session.avgHeartRate === 'number' && typeof session.maxHeartRate === 'number';
check(sessionBeat === Boolean(expected.heartRate), `session heart rate ${session.avgHeartRate}`);

const activities = list('activityMesgs');
check(activities.length === 1, `${activities.length} activity messages`);
const activity = activities[0] ?? {};
check(activity.numSessions === 1, `activity num_sessions ${activity.numSessions}`);
check(activity.type === 'manual', `activity type ${activity.type}`);
check(activity.timestamp instanceof Date, 'activity without timestamp');
check(typeof activity.localTimestamp === 'number', 'activity without local timestamp');

// Nothing the bike did not measure: without a bike none of its fields, and never a position.
const unmeasured = expected.bike ? /position|altitude/i : /speed|distance|position|altitude|cadence|power/i;
for (const [name, found] of Object.entries(messages))
  for (const message of found)
    for (const key of Object.keys(message))
      check(!unmeasured.test(key), `${name} has ${key}`);

// The bike's figures, where expected: each named value to a thousandth, a null for none.
const bikeKeys = /speed|distance|cadence|power/i;
const matches = (what, message, want) => {
  if (want === null) {
    const found = Object.keys(message ?? {}).filter((k) => bikeKeys.test(k));
    check(found.length === 0, `${what} has ${found.join(', ')}`);
    return;
  }
  for (const [key, value] of Object.entries(want))
    check(typeof message?.[key] === 'number' && Math.abs(message[key] - value) < 0.001,
      `${what} ${key} ${message?.[key]}, not ${value}`);
};
if (expected.bike) {
  for (const [second, want] of Object.entries(expected.bike.records ?? {})) {
    matches(`record ${second}`, records[Number(second)], want);
    if (want?.speed !== undefined)
      matches(`record ${second}`, records[Number(second)], { enhancedSpeed: want.speed });
  }
  (expected.bike.laps ?? []).forEach((want, i) => matches(`lap ${i}`, laps[i], want));
  if (expected.bike.session) matches('session', session, expected.bike.session);
}

// The independent decoder: no error, and the same file_id, maker, laps, session and records.
const parserFile = join(sdkFolder, 'node_modules', 'fit-file-parser', 'dist', 'fit-parser.js');
const { default: FitParser } = await import(pathToFileURL(parserFile).href);
await new Promise((done) => {
  new FitParser({ force: false, mode: 'list' }).parse(readFileSync(file), (error, data) => {
    check(!error, `fit-file-parser: ${error}`);
    const other = data ?? {};
    check(other.file_ids?.length === 1 && other.file_ids[0].type === 'activity',
      `fit-file-parser file_id ${JSON.stringify(other.file_ids)}`);
    check(other.file_creator?.software_version === 100,
      `fit-file-parser file_creator ${JSON.stringify(other.file_creator)}`);
    check(other.device_infos?.length === 1 && other.device_infos[0].device_index === 'creator' &&
      other.device_infos[0].product_name === 'RIDEOMETRICS',
      `fit-file-parser device_info ${JSON.stringify(other.device_infos)}`);
    check(other.sessions?.length === 1 && other.sessions[0].sport === 'cycling',
      `fit-file-parser sessions ${other.sessions?.length}`);
    check(other.laps?.length === laps.length, `fit-file-parser ${other.laps?.length} laps`);
    check(other.records?.length === records.length, `fit-file-parser ${other.records?.length} records`);
    // The same bike's figures, by the other decoder's names.
    if (expected.bike) {
      const names = { avgCadence: 'avg_cadence', maxCadence: 'max_cadence', avgPower: 'avg_power',
        maxPower: 'max_power', avgSpeed: 'avg_speed', maxSpeed: 'max_speed',
        totalDistance: 'total_distance' };
      for (const [key, value] of Object.entries(expected.bike.session ?? {})) {
        const got = other.sessions?.[0]?.[names[key]];
        check(typeof got === 'number' && Math.abs(got - value) < 0.001,
          `fit-file-parser session ${names[key]} ${got}, not ${value}`);
      }
      for (const [second, want] of Object.entries(expected.bike.records ?? {}))
        for (const [key, value] of Object.entries(want ?? {})) {
          const got = other.records?.[Number(second)]?.[key];
          check(typeof got === 'number' && Math.abs(got - value) < 0.001,
            `fit-file-parser record ${second} ${key} ${got}, not ${value}`);
        }
    }
    done();
  });
});

if (problems.length) {
  console.log(problems.join('\n'));
  process.exit(1);
}
console.log('ok');
