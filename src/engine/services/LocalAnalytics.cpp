/*
 * Stamps each event with the clock's time and adds it to the store.
 */
#include "engine/services/LocalAnalytics.h"

#include <chrono>

namespace cb {

double LocalAnalytics::wallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// An empty `now` must be replaced here, as calling an empty std::function throws.
LocalAnalytics::LocalAnalytics(PrefsStore& store, std::function<double()> now)
    : store_(store), now_(now ? std::move(now) : std::function<double()>(&wallClockSeconds)) {}

void LocalAnalytics::customEvent(const std::vector<std::string>& fields) { store_.addAnalyticsEvent(now_(), fields); }

}  // namespace cb
