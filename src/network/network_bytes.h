// The network file's parsers over bytes in memory, shared by the loader, the
// driving-time rebuild, the checker, the tests and the fuzz target.
#pragma once

#include <string>
#include <string_view>

#include "network/network.h"
#include "textio/textio.h"

namespace tv {

// Which item reads the parsers use: the inline forms for plain numbers and names
// (falling back to the generic item reader for anything else), or the generic reader
// alone. Both give identical results; the second is the reference in the tests.
enum class ItemPath { Fast, Generic };

// A network file of at least this many bytes is read in two halves at once.
inline constexpr size_t kSplitLoadBytes = 256 * 1024;
// Below this many bytes of both files together the driving-time file is read on the
// loading thread instead of a worker (or below splitBytes, when that is lower).
inline constexpr size_t kThreadedLoadBytes = 64 * 1024;

// Loads the network from its two readers. times == nullptr: no driving-time file, every
// minutes value is 0. Names in messages: datName, timName. Throws LoadError; net is
// left empty on failure. splitBytes: the file size from which the network file is read
// in two halves (the tests lower it to read small files that way too).
void loadNetworkItems(RoadNetwork& net, ItemReader& dat, ItemReader* times,
                      const LoadObserver& observer, std::string_view datName,
                      std::string_view timName, ItemPath path = ItemPath::Fast,
                      size_t splitBytes = kSplitLoadBytes);

// The driving-time file's bytes for a network file's bytes. Throws std::runtime_error
// naming the city (and std::invalid_argument for a speed below 1).
std::string drivingTimeBytes(std::string datBytes, int interstateMph, int otherMph,
                             const RebuildObserver& observer = {}, ItemPath path = ItemPath::Fast);

// One pass over a network file whose items are all in the plain forms (numbers of up to
// five digits, route codes among them, that a text read takes alike): true when the
// loader would take the file, with the driving-time file's bytes in timeBytes unless
// that is null (speeds: the two speeds, needed then) and the city count in cities.
// False, with nothing decided, for a file outside those forms or one that the loader
// refuses: checkNetworkFile and drivingTimeBytes then give the answer and the message.
bool plainNetworkPass(const std::string& datBytes, const int* speeds = nullptr,
                      std::string* timeBytes = nullptr, int* cities = nullptr);

// The spinner calls that drivingTimeBytes makes for a file of this many cities.
void turnRebuildSpinner(const RebuildObserver& observer, int cities);

// The driving-time file of a network file: a file of plain items in one pass, any other
// item by item. With checkAs (the network file's name in messages) the item-by-item path
// first makes the loader's checks; without it the caller has made them already. Throws as
// checkNetworkFile and drivingTimeBytes do.
std::string networkDrivingTimes(std::string datBytes, int interstateMph, int otherMph,
                                const RebuildObserver& observer, std::string_view checkAs = {});

// The numeric value of a route text as the driving-time rule reads it: leading blanks
// skipped, the longest leading number; 0 when the text does not start with one.
double routeTextValue(std::string_view text);

}  // namespace tv
