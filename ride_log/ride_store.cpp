/*
 * Puts a ride's row and its measurements into the log in one transaction. A ride with id 0 is
 * inserted first, and the id SQLite gives it is used from then on. The samples are added next, and
 * SQLite then works out the row's averages and maximum from all the stored ones, so a caller hands
 * over only samples not written before. A failure on the way throws and the transaction is rolled
 * back.
 */
#include "ride_log/ride_store.h"
#include "ride_log/logged_values.h"

namespace rideo {

namespace RideStore {
namespace {
// The writer always knows both; the empty word stands for what it never writes.
std::string_view phaseText(const LoggedRide& ride) {
  return ride.phase ? LoggedValues::text(*ride.phase) : "";
}
std::string_view outcomeText(const LoggedRide& ride) {
  return ride.outcome ? LoggedValues::text(*ride.outcome) : "";
}

std::int64_t insert(Sqlite::Database& db, const LoggedRide& ride) {
  Sqlite::Statement row(db, "INSERT INTO rides (slot, rider, started, level, planned_minutes, "
                            "seconds, meters, phase, outcome, level_after) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  row.bind(1, ride.slot)
      .bind(2, ride.rider)
      .bind(3, ride.started)
      .bind(4, ride.level)
      .bind(5, ride.plannedMinutes)
      .bind(6, ride.seconds)
      .bind(7, ride.meters)
      .bind(8, phaseText(ride))
      .bind(9, outcomeText(ride))
      .bind(10, ride.levelAfter)
      .run();
  // Read at once, as a later insert on the same connection may replace it.
  return db.lastInsertId();
}

void update(Sqlite::Database& db, std::int64_t id, const LoggedRide& ride,
            std::span<const HeartRateSample> newSamples, std::span<const BikeSample> bikeSamples) {
  Sqlite::Statement sample(db, "INSERT INTO heart_rate (ride, second, bpm) VALUES (?1, ?2, ?3)");
  for (const HeartRateSample& s : newSamples) {
    sample.bind(1, id).bind(2, s.second).bind(3, s.bpm).run();
    // Compiled once and run for each sample; the reset clears the parameters too, so the ride's id
    // is bound again every turn.
    sample.reset();
  }
  Sqlite::Statement bike(
      db, "INSERT INTO bike (ride, second, cadence, speed, power) VALUES (?1, ?2, ?3, ?4, ?5)");
  for (const BikeSample& b : bikeSamples) {
    bike.bind(1, id).bind(2, b.second).bind(3, b.cadence).bind(4, b.speed).bind(5, b.power).run();
    bike.reset();
  }
  // Has to follow the inserts above, so that the subqueries see the new samples. Beats of 120 and
  // 121 average 120.5, which round makes 121; the cast alone would cut it to 120. Without samples
  // the averages and the maximum become NULL.
  Sqlite::Statement row(db,
                        "UPDATE rides SET seconds = ?2, meters = ?3, phase = ?4, outcome = ?5, "
                        "level_after = ?6, "
                        "avg_heart_rate = (SELECT CAST(round(avg(bpm)) AS INTEGER) FROM heart_rate "
                        "WHERE ride = ?1), "
                        "max_heart_rate = (SELECT max(bpm) FROM heart_rate WHERE ride = ?1), "
                        "distance_measured = ?7, "
                        "avg_cadence = (SELECT CAST(round(avg(cadence)) AS INTEGER) FROM bike "
                        "WHERE ride = ?1), "
                        "avg_power = (SELECT CAST(round(avg(power)) AS INTEGER) FROM bike "
                        "WHERE ride = ?1) "
                        "WHERE id = ?1");
  row.bind(1, id)
      .bind(2, ride.seconds)
      .bind(3, ride.meters)
      .bind(4, phaseText(ride))
      .bind(5, outcomeText(ride))
      .bind(6, ride.levelAfter)
      .bind(7, ride.distanceMeasured)
      .run();
}
} // namespace

std::int64_t write(Sqlite::Database& db, const LoggedRide& ride,
                   std::span<const HeartRateSample> newSamples,
                   std::span<const BikeSample> newBikeSamples) {
  Sqlite::Transaction transaction(db);
  const bool inserting = ride.id == 0;
  const std::int64_t id = inserting ? insert(db, ride) : ride.id;
  // A row already in the log is updated even without new samples, since its other values may have
  // changed.
  if (!inserting || !newSamples.empty() || !newBikeSamples.empty())
    update(db, id, ride, newSamples, newBikeSamples);
  transaction.commit();
  // `ride` itself stays as it was: the caller has to pass this id the next time, as another 0
  // would insert again.
  return id;
}
} // namespace RideStore
} // namespace rideo
