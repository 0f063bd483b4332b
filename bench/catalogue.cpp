// SPDX-License-Identifier: GPL-2.0-or-later
// A deterministic catalogue of realistic satellites, and search texts over it, for timing.
#include "bench/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <unordered_set>

namespace bench {
namespace {

using satdb::SatRecord;

// splitmix64: the same numbers on every platform, unlike the standard distributions.
struct Random {
  std::uint64_t state;
};

// Each call adds an odd constant to the state, wrapping modulo 2^64, and returns a scrambled copy
// of it. Every caller shares the state by reference, so one draw more or fewer changes all the
// values that follow.
std::uint64_t Next(Random& random) {
  std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// lo to hi, both included.
std::int64_t Between(Random& random, std::int64_t lo, std::int64_t hi) {
  // Takes exactly one draw whatever the range. hi must not be below lo, since hi = lo - 1 would
  // make the divisor zero. For 17 to 18 the divisor is 2, the remainder 0 or 1, and the result 17
  // or 18.
  return lo + static_cast<std::int64_t>(Next(random) % static_cast<std::uint64_t>(hi - lo + 1));
}

template <typename T, std::size_t kCount>
const T& Pick(Random& random, const std::array<T, kCount>& choices) {
  return choices[static_cast<std::size_t>(Between(random, 0, kCount - 1))];
}

// The format must use %ld, as the arguments are passed as long. A format may use fewer than three;
// printf ignores the surplus. Text beyond 63 characters is cut.
std::string Printed(const char* format, long a, long b = 0, long c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// ---- Names ----------------------------------------------------------------------------

constexpr std::array<const char*, 20> kSeries = {
    "YAOGAN",     "SHIYAN",  "JILIN-1",  "TIANQI",   "GONETS-M", "GLOBALSTAR M", "BEIDOU",
    "ORBCOMM FM", "GALILEO", "TDRS",     "INTELSAT", "SES",      "EUTELSAT",     "ASTRA",
    "METEOR-M",   "KINEIS",  "SPACEBEE", "TECHSAT",  "UNISAT",   "CUBESAT"};

// Two letters each, so the longest name Lemur builds, 8 characters and four syllables, has 16 and
// fits the 17 that are stored.
constexpr std::array<const char*, 12> kSyllables = {"KA", "RO", "MI", "LE", "NA", "TO",
                                                    "SU", "VI", "DE", "BA", "XU", "JO"};

// Rocket bodies: the one kind whose names repeat, as in the public catalogue.
constexpr std::array<const char*, 14> kRocketBodies = {
    "SL-3 R/B",  "SL-4 R/B",     "SL-6 R/B",     "SL-8 R/B",  "SL-12 R/B",
    "SL-14 R/B", "SL-16 R/B",    "CZ-2C R/B",    "CZ-4B R/B", "DELTA 2 R/B",
    "H-2A R/B",  "ARIANE 5 R/B", "FALCON 9 R/B", "PSLV R/B"};

std::string PieceLetters(Random& random) {
  std::string letters(1, static_cast<char>('A' + Between(random, 0, 25)));
  // Two times in three a second letter follows, which gives 26 + 26 * 26 = 702 possible codes.
  // Designator relies on this wide choice to keep supplying new names in a large catalogue.
  if (Between(random, 0, 2) != 0) letters += static_cast<char>('A' + Between(random, 0, 25));
  return letters;
}

std::string Starlink(Random& r) { return Printed("STARLINK-%ld", Between(r, 1007, 9999)); }
std::string OneWeb(Random& r) { return Printed("ONEWEB-%04ld", Between(r, 1, 650)); }
std::string Cosmos(Random& r) { return Printed("COSMOS %ld", Between(r, 1, 2600)); }
std::string CosmosDebris(Random& r) { return Printed("COSMOS %ld DEB", Between(r, 1, 2600)); }
std::string Iridium(Random& r) { return Printed("IRIDIUM %ld", Between(r, 1, 180)); }

// Unnamed objects go by their international designator: launch year, launch, piece.
std::string Designator(Random& r) {
  return Printed("%ld-%03ld", Between(r, 1957, 2018), Between(r, 1, 120)) + PieceLetters(r);
}

std::string Flock(Random& r) {
  std::string flight = Printed("FLOCK %ld", Between(r, 1, 4));
  flight += static_cast<char>('A' + Between(r, 0, 17));
  return flight + Printed("-%ld", Between(r, 1, 100));
}

std::string Lemur(Random& r) {
  std::string name = "LEMUR-2-";
  for (std::int64_t n = Between(r, 2, 4); n > 0; --n) name += Pick(r, kSyllables);
  return name;
}

// Longer than 17 characters: the database keeps the first 17, as the updater cuts them.
std::string Gps(Random& r) {
  return Printed("GPS BIIR-%ld (PRN %02ld)", Between(r, 1, 30), Between(r, 1, 32));
}

std::string Series(Random& r) {
  return std::string(Pick(r, kSeries)) + Printed(" %ld", Between(r, 1, 999));
}

std::string RocketBody(Random& r) { return Pick(r, kRocketBodies); }

// The weight is a share relative to the sum over the table, which need not be 100. A kind with
// repeats set may hand out a name that is already taken.
struct NameKind {
  int weight;
  std::string (*make)(Random&);
  bool repeats;
};

constexpr std::array<NameKind, 11> kNameKinds = {{
    {10, Starlink, false},
    {1, OneWeb, false},
    {3, Cosmos, false},
    {3, CosmosDebris, false},
    {1, Iridium, false},
    {50, Designator, false},
    {4, Flock, false},
    {2, Lemur, false},
    {1, Gps, false},
    {20, Series, false},
    {1, RocketBody, true},
}};

const NameKind& PickNameKind(Random& random) {
  int total = 0;
  for (const NameKind& kind : kNameKinds) total += kind.weight;
  // Walks the table, taking off each weight passed. The weights add up to 96, so at runs from 0 to
  // 95: 12 passes Starlink (10, leaving 2) and OneWeb (1, leaving 1), then falls within the 3 of
  // Cosmos.
  std::int64_t at = Between(random, 0, total - 1);
  for (const NameKind& kind : kNameKinds) {
    if (at < kind.weight) return kind;
    at -= kind.weight;
  }
  // No draw gets here, because at starts below the sum of the weights; the function still has to
  // return something.
  return kNameKinds[0];
}

// The name as the server reads it back from the stored record.
std::string StoredName(const std::string& name) {
  // The round trip applies the cut to 17 characters before names are compared. "GPS BIIR-1 (PRN
  // 01)" and "GPS BIIR-1 (PRN 02)" both become "GPS BIIR-1 (PRN 0", so comparing the uncut texts
  // would let duplicates into the database.
  SatRecord record;
  record.name = name;
  return satdb::DecodeSatRecord(satdb::EncodeSatRecord(record)).name;
}

// A name of a kind, new unless the kind repeats; taken names are added to `taken`.
std::string NewName(Random& random, std::unordered_set<std::string>& taken) {
  for (;;) {
    // The kind is drawn again on every attempt, so a kind that has run out, such as the 180
    // Iridium names, cannot hold up the loop. In large catalogues the small kinds therefore fall
    // below their weight.
    const NameKind& kind = PickNameKind(random);
    std::string name = StoredName(kind.make(random));
    if (name.empty()) continue;
    // The insertion comes first so that a repeating name is recorded as well; it is returned
    // whether or not it was new.
    if (taken.insert(name).second || kind.repeats) return name;
  }
}

// ---- Elements -------------------------------------------------------------------------

// Reals as the element texts show them (k / 10^decimals), so that printing reads them back.
double Fixed(Random& random, double lo, double hi, double scale) {
  // The draw is made among whole multiples of 1 / scale. An inclination from 45.0 to 99.5 at scale
  // 1e4 draws from 450000 to 995000, and 514567 becomes 51.4567.
  auto from = static_cast<std::int64_t>(lo * scale);
  auto to = static_cast<std::int64_t>(hi * scale);
  return static_cast<double>(Between(random, from, to)) / scale;
}

double Angle(Random& random) { return Fixed(random, 0, 359.9999, 1e4); }

// Unlike the name weights, these must add up to 100, because PickOrbitKind draws from 0 to 99
// without summing them.
struct OrbitKind {
  int weight;
  double inclinationLo, inclinationHi;
  double meanMotionLo, meanMotionHi;
  double eccentricityLo, eccentricityHi;
  double decayMagnitude;
};

// Low orbits, navigation orbits, geostationary, Molniya, transfer orbits.
constexpr std::array<OrbitKind, 5> kOrbitKinds = {{
    {75, 45.0, 99.5, 13.2, 16.2, 0.0, 0.02, 0.0005},
    {8, 54.0, 65.5, 1.7, 2.3, 0.0, 0.02, 0.000001},
    {10, 0.0, 15.0, 0.99, 1.01, 0.0, 0.001, 0.000001},
    {4, 62.8, 63.6, 2.0, 2.01, 0.65, 0.74, 0.00001},
    {3, 5.0, 28.5, 2.2, 2.4, 0.70, 0.73, 0.00005},
}};

// These are positions in kOrbitKinds and must follow any reordering of that table.
constexpr std::size_t kLowOrbit = 0;
constexpr std::size_t kGeostationary = 2;

const OrbitKind& PickOrbitKind(Random& random, OrbitMix mix) {
  // A fixed kind takes no draw. The low and geostationary mixes thus use the random numbers in
  // step, and for the same count and seed their satellites share names, catalog numbers and
  // epochs.
  if (mix == OrbitMix::recentLow) return kOrbitKinds[kLowOrbit];
  if (mix == OrbitMix::recentGeostationary) return kOrbitKinds[kGeostationary];
  std::int64_t at = Between(random, 0, 99);
  for (const OrbitKind& kind : kOrbitKinds) {
    if (at < kind.weight) return kind;
    at -= kind.weight;
  }
  return kOrbitKinds[0];
}

// The epoch on a whole second of 2017 or 2018 (of 2018-01-01 to 01-20 for a recent mix), with
// the year stored in two digits.
void SetEpoch(Random& random, SatRecord& record, OrbitMix mix) {
  const bool recent = mix != OrbitMix::usual;
  record.epochYear = static_cast<std::uint16_t>(recent ? 18 : Between(random, 17, 18));
  // Staying below 86400 keeps the fraction under one, so the day never spills into the next: day
  // 20 with second 43200 gives 20.5, and the latest recent epoch is one second before 21 January.
  auto second = static_cast<double>(Between(random, 0, 86399));
  record.epochDay = static_cast<double>(Between(random, 1, recent ? 20 : 365)) + second / 86400.0;
}

void SetElements(Random& random, SatRecord& record, OrbitMix mix) {
  const OrbitKind& orbit = PickOrbitKind(random, mix);
  // The order of this and the following statements decides which random number each field
  // receives; swapping two of them changes the catalogue a seed produces.
  SetEpoch(random, record, mix);
  record.inclination = Fixed(random, orbit.inclinationLo, orbit.inclinationHi, 1e4);
  record.raan = Angle(random);
  record.eccentricity = Fixed(random, orbit.eccentricityLo, orbit.eccentricityHi, 1e7);
  record.argPerigee = Angle(random);
  record.meanAnomaly = Angle(random);
  record.meanMotion = Fixed(random, orbit.meanMotionLo, orbit.meanMotionHi, 1e8);
  // The range reaches four times as far above zero as below it: for low orbits about -0.000125 to
  // 0.0005.
  record.decayRate = Fixed(random, -orbit.decayMagnitude / 4, orbit.decayMagnitude, 1e8);
  record.epochRev = static_cast<std::int32_t>(Between(random, 0, 99999));
  record.elementSet = static_cast<std::int32_t>(Between(random, 1, 999));
}

// ---- Catalog numbers ------------------------------------------------------------------

template <typename T>
void Shuffle(Random& random, std::vector<T>& items) {
  // A Fisher-Yates shuffle from the end. j may equal i - 1, which leaves the item in place and
  // keeps all orders possible. Lists of one item or none take no draw.
  for (std::size_t i = items.size(); i > 1; --i) {
    auto j = static_cast<std::size_t>(Between(random, 0, static_cast<std::int64_t>(i) - 1));
    std::swap(items[i - 1], items[j]);
  }
}

// 1 to a quarter more than count, shuffled: the first count are given out, the rest absent.
std::vector<std::int32_t> ShuffledNumbers(Random& random, std::size_t count) {
  // Whole-number division: a count of 10 gives the numbers 1 to 12, two of them absent, while a
  // count below 4 leaves none absent, a case CatalogQueries allows for.
  std::vector<std::int32_t> numbers(count + count / 4);
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<std::int32_t>(i + 1);
  Shuffle(random, numbers);
  return numbers;
}

// Rocket body names repeat and std::sort is not stable, so the catalog number, different in every
// record, settles ties and leaves just one possible order.
bool DatabaseOrder(const SatRecord& a, const SatRecord& b) {
  if (a.name != b.name) return a.name < b.name;
  return a.catalogNumber < b.catalogNumber;
}

}  // namespace

// One random stream feeds the shuffle first, then the name and elements of each satellite in turn.
// The shuffle's length depends on count, so a smaller catalogue is not the beginning of a larger
// one with the same seed.
Catalogue MakeCatalogue(std::size_t count, std::uint64_t seed, OrbitMix mix) {
  Random random{seed};
  Catalogue catalogue;
  std::vector<std::int32_t> numbers = ShuffledNumbers(random, count);
  std::unordered_set<std::string> taken;
  catalogue.records.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    SatRecord& record = catalogue.records[i];
    record.name = NewName(random, taken);
    record.catalogNumber = numbers[i];
    SetElements(random, record, mix);
  }
  std::sort(catalogue.records.begin(), catalogue.records.end(), DatabaseOrder);
  // Sorting moved the records but not this list, so the entries from count onwards are still
  // exactly those given to no record.
  catalogue.absentNumbers.assign(numbers.begin() + static_cast<std::ptrdiff_t>(count),
                                 numbers.end());
  return catalogue;
}

std::vector<std::uint8_t> DatabaseBytes(const std::vector<SatRecord>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * satdb::kRecordSize);
  for (const SatRecord& record : records) {
    satdb::StoredRecord stored = satdb::EncodeSatRecord(record);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  return bytes;
}

std::vector<std::string> NameQueries(const Catalogue& catalogue, std::size_t count,
                                     std::uint64_t seed) {
  Random random{seed};
  std::unordered_set<std::string> held;
  for (const SatRecord& record : catalogue.records) held.insert(record.name);
  std::vector<std::string> queries;
  while (queries.size() < count) {
    // The parity of the list's length decides the turn. A rejected name adds nothing, so the next
    // round tries again for an absent one and the alternation holds.
    bool found = queries.size() % 2 == 0;
    if (found) {
      // Needs at least one record as soon as count is above zero, since Between cannot draw from
      // an empty range. The same name may be drawn more than once.
      auto at = Between(random, 0, static_cast<std::int64_t>(catalogue.records.size()) - 1);
      queries.push_back(catalogue.records[static_cast<std::size_t>(at)].name);
      continue;
    }
    // Passed through StoredName so that it is compared in the same form as the held names; a
    // longer text could look absent although its cut form is in the catalogue.
    std::string name = StoredName(PickNameKind(random).make(random));
    if (!name.empty() && held.count(name) == 0) queries.push_back(name);
  }
  return queries;
}

std::vector<std::string> CatalogQueries(const Catalogue& catalogue, std::size_t count,
                                        std::uint64_t seed) {
  Random random{seed};
  std::vector<std::string> queries;
  const auto& records = catalogue.records;
  const auto& absent = catalogue.absentNumbers;
  for (std::size_t i = 0; i < count; ++i) {
    // Without absent numbers every query becomes a held one, which keeps the draw below from
    // facing an empty list.
    bool found = i % 2 == 0 || absent.empty();
    std::int32_t number;
    if (found) {
      auto at = Between(random, 0, static_cast<std::int64_t>(records.size()) - 1);
      number = records[static_cast<std::size_t>(at)].catalogNumber;
    } else {
      auto at = Between(random, 0, static_cast<std::int64_t>(absent.size()) - 1);
      number = absent[static_cast<std::size_t>(at)];
    }
    queries.push_back(std::to_string(number));
  }
  return queries;
}

}  // namespace bench
