// Route legs: designations, distances, driving times and running totals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/network.h"
#include "routing/road_class.h"
#include "routing/search.h"
#include "routing/trip.h"

namespace tv {

struct LegCursor {
  int16_t city = 0;  // city at which the next leg begins
  int16_t next = 0;  // city at which it ends
  int16_t legCount = 0;
  int32_t totalMiles = 0;  // wider than a leg: a long Time-mode route may pass 32767
  float totalHours = 0;
  int16_t totalMinutes = 0;
  std::string routePrefix;  // survives from walk to walk
  int16_t routeNumber = 0;
  int16_t routeCode = 0;  // of the connection the leg was read from
  int16_t legMiles = 0;
  float legHours = 0;
  int16_t legMinutes = 0;
  RoadClasses avoid = 0;  // connections of these classes are not read
};

struct LegEntry {
  int16_t city = 0;  // where the leg begins (the destination entry: the last city)
  int stop = 0;      // n when the city is stop n of a trip, else 0
  int16_t routeCode = 0;
  std::string cityName;
  std::string stateCode;
  std::string routePrefix;
  int16_t routeNumber = 0;
  int16_t legMiles = 0;
  int32_t totalMiles = 0;
  int16_t legHours = 0;
  int16_t legMinutes = 0;
  int32_t totalHours = 0;
  int16_t totalMinutes = 0;
};

// entries[1..count]; entries[count] is the destination. No fixed limit on legs.
struct LegList {
  std::vector<LegEntry> entries;
  int count = 0;
};

// Money: ten-thousandths of a dollar.
using Money = int64_t;
Money moneyFromReal(double v);
Money moneyMultiply(Money a, Money b);
// Total miles x mileage rate as a single-precision product, in money.
Money routeCostOf(int32_t totalMiles, float mileageRate);
// Money in whole cents, halves rounded to even.
Money moneyCents(Money v);
// Twice the cost, held at the ends of the range instead of wrapping around.
Money roundTripCost(Money oneWay);
// "$" amounts: whole dollars, ".", two digits of cents rounded half to even (a blank
// before a positive amount, a minus before a negative one): 28.08 -> " 28.08".
std::string amountText(Money v);

// Clears the leg count and the running totals before a walk (routePrefix is kept).
void startWalk(LegCursor& cursor);

// One leg from cursor.city to cursor.next, with the speeds in miles per hour (> 0).
void nextLeg(const RoadNetwork& net, LegCursor& cursor, int interstateMph, int otherMph);

// Builds the list from the found route (presentation order), reading the connections
// the search did not avoid, and returns routeCost =
// total miles x rate.
Money buildLegList(const RoadNetwork& net, const RouteState& route, LegCursor& cursor,
                   LegList& list, int interstateMph, int otherMph, float mileageRate);
// The same for a trip: the legs of every part in order, the running totals carried on
// across the stops, each stop's entry numbered; routeCost is of the whole trip. Empty
// when the first part has fewer than two cities.
Money buildTripLegList(const RoadNetwork& net, const TripParts& parts, RoadClasses avoid,
                       LegCursor& cursor, LegList& list, int interstateMph, int otherMph,
                       float mileageRate);

}  // namespace tv
