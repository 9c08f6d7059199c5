// Route legs: the connection used, its designation, the speed that applies, the leg
// time in single precision, and the running totals.
#include "routing/legs.h"

#include <cmath>
#include <limits>

#include "routing/road_class.h"
#include "textio/textio.h"

namespace tv {

Money moneyFromReal(double v) {
  return roundHalfEven(v * 10000.0);
}

// The product of two scaled values can pass 64 bits before it is scaled back.
__extension__ using WideMoney = __int128;

// Both factors carry the scale of 10000, so one scale is divided out of the product: 1.5 times 2
// is 15000 * 20000 / 10000 = 30000.
Money moneyMultiply(Money a, Money b) {
  const WideMoney product = static_cast<WideMoney>(a) * b;
  WideMoney q = product / 10000;
  const WideMoney rem = product % 10000;
  const WideMoney twice = (rem < 0 ? -rem : rem) * 2;
  // Division truncates toward zero, so rounding steps away from it, and a tie moves only an odd
  // quotient: products 15000 and 25000 both end at 2. The sign comes from the product because q
  // may be 0, as for -7000, which gives -1.
  if (twice > 10000 || (twice == 10000 && (q % 2 != 0))) q += product < 0 ? -1 : 1;
  return static_cast<Money>(q);
}

Money routeCostOf(int32_t totalMiles, float mileageRate) {
  // The product is rounded to single precision before it is widened for moneyFromReal; multiplying
  // in double could change the last digits of the cost.
  const float cost = static_cast<float>(totalMiles) * mileageRate;
  return moneyFromReal(cost);
}

Money roundTripCost(Money oneWay) {
  // Bounding the argument first keeps the doubled value within 64 bits, since moneyMultiply
  // narrows its result without a check.
  constexpr Money kHalf = std::numeric_limits<Money>::max() / 2;
  if (oneWay > kHalf) return std::numeric_limits<Money>::max();
  if (oneWay < -kHalf) return std::numeric_limits<Money>::min();
  return moneyMultiply(oneWay, 20000);
}

Money moneyCents(Money v) {
  Money cents = v / 100;
  const Money rem = v % 100;
  const Money twice = (rem < 0 ? -rem : rem) * 2;
  // One cent is 100 units: 280850 is a tie and stays at the even 2808, while 280950 goes up to
  // 2810.
  if (twice > 100 || (twice == 100 && cents % 2 != 0)) cents += v < 0 ? -1 : 1;
  return cents;
}

std::string amountText(Money v) {
  const Money c = moneyCents(v);
  const unsigned long long mag =
      c < 0 ? 0ULL - static_cast<unsigned long long>(c) : static_cast<unsigned long long>(c);
  const unsigned long long whole = mag / 100, cents = mag % 100;
  // The sign follows the rounded cents, so -40 units round to 0 and show without a minus.
  std::string text = c < 0 ? "-" : " ";
  text += std::to_string(whole) + ".";
  if (cents < 10) text += "0";
  return text + std::to_string(cents);
}

// Needs startWalk before the first leg, and city, next and avoid set before each one; the totals
// build up from call to call. When no connection matches, code and miles stay 0, so the leg reads
// TURNPIKE with no distance or time.
void nextLeg(const RoadNetwork& net, LegCursor& cursor, int interstateMph, int otherMph) {
  int code = 0;
  int miles = 0;
  ++cursor.legCount;
  const int city = cursor.city;
  if (city >= 1 && city <= net.n) {
    for (int k = 1; k <= net.count[city]; ++k) {
      const Connection& c = net.conn(city, k);
      // The last matching connection wins, among those of classes not avoided.
      if (c.neighbour == cursor.next && !inClasses(cursor.avoid, c.routeCode)) {
        code = c.routeCode;
        miles = c.miles;
      }
    }
  }
  cursor.totalMiles += miles;

  const bool reduced = city >= 1 && city <= net.n && isReducedSpeedState(net.state[city]);
  const Designation d = designationOf(code);
  // The interstate speed goes to I-, TP- and positive codes of no class, unless the leg begins in
  // a reduced-speed state; the state where it ends does not matter.
  int speed = (code > 0 && !reduced && !d.otherSpeed) ? interstateMph : otherMph;
  // Speeds come from a configuration that refuses 0 and below; should one arrive
  // anyway it is taken as 1 mph rather than dividing by zero.
  if (speed < 1) speed = 1;
  cursor.routePrefix = d.prefix;
  cursor.routeNumber = static_cast<int16_t>(code - d.offset);
  cursor.routeCode = static_cast<int16_t>(code);
  cursor.legMiles = static_cast<int16_t>(miles);

  // The hours in single precision; the minutes from that value, exactly.
  const float q = static_cast<float>(miles) / static_cast<float>(speed);
  float hours = std::floor(q);
  int minutes = static_cast<int>(roundHalfEven((static_cast<double>(q) - hours) * 60.0));
  // Rounding can fill the hour: 249 miles at 125 mph are 1.992 hours, whose 59.52 minutes become
  // 60, so the leg takes 2:00.
  if (minutes == 60) {
    hours += 1;
    minutes = 0;
  }
  cursor.legHours = hours;
  cursor.legMinutes = static_cast<int16_t>(minutes);

  // The rounded leg times are what add up, so the total agrees with the legs shown: 1:40 plus 0:35
  // is 135 minutes, or 2:15.
  long long total = static_cast<long long>(cursor.totalHours) * 60 + cursor.totalMinutes +
                    static_cast<long long>(hours) * 60 + minutes;
  long long totalHours = total / 60, totalMinutes = total % 60;
  if (totalMinutes < 0) {  // only with negative miles in the data
    totalMinutes += 60;
    totalHours -= 1;
  }
  cursor.totalHours = static_cast<float>(totalHours);
  cursor.totalMinutes = static_cast<int16_t>(totalMinutes);
}

void startWalk(LegCursor& cursor) {
  cursor.legCount = 0;
  cursor.totalMiles = 0;
  cursor.totalHours = 0;
  cursor.totalMinutes = 0;
}

Money buildLegList(const RoadNetwork& net, const RouteState& route, LegCursor& cursor,
                   LegList& list, int interstateMph, int otherMph, float mileageRate) {
  return buildTripLegList(net, {routeCities(route)}, route.avoid, cursor, list, interstateMph,
                          otherMph, mileageRate);
}

Money buildTripLegList(const RoadNetwork& net, const TripParts& parts, RoadClasses avoid,
                       LegCursor& cursor, LegList& list, int interstateMph, int otherMph,
                       float mileageRate) {
  startWalk(cursor);
  cursor.avoid = avoid;
  list.entries.clear();
  list.count = 0;
  if (parts.empty() || parts.front().size() < 2) return 0;

  list.entries.emplace_back();  // entries[0] is never used
  int16_t last = parts.front().front();
  for (size_t p = 0; p < parts.size(); ++p) {
    const std::vector<int16_t>& cities = parts[p];
    for (size_t i = 1; i < cities.size(); ++i) {
      cursor.city = cities[i - 1];
      cursor.next = cities[i];
      nextLeg(net, cursor, interstateMph, otherMph);
      LegEntry& e = list.entries.emplace_back();
      e.city = cursor.city;
      e.stop = i == 1 ? int(p) : 0;
      e.routeCode = cursor.routeCode;
      e.cityName = net.name[cursor.city];
      e.stateCode = net.state[cursor.city];
      e.routePrefix = cursor.routePrefix;
      e.routeNumber = cursor.routeNumber;
      e.legMiles = cursor.legMiles;
      e.totalMiles = cursor.totalMiles;
      e.legHours = static_cast<int16_t>(cursor.legHours);
      e.legMinutes = cursor.legMinutes;
      e.totalHours = static_cast<int32_t>(cursor.totalHours);
      e.totalMinutes = cursor.totalMinutes;
      last = cursor.next;
    }
  }
  LegEntry& dest = list.entries.emplace_back();
  dest.city = last;
  dest.cityName = net.name[last];
  dest.stateCode = net.state[last];
  dest.totalMiles = cursor.totalMiles;
  dest.totalHours = static_cast<int32_t>(cursor.totalHours);
  dest.totalMinutes = cursor.totalMinutes;
  list.count = static_cast<int>(list.entries.size()) - 1;
  return routeCostOf(cursor.totalMiles, mileageRate);
}

}  // namespace tv
