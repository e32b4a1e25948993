#pragma once
// Analytics kept on the device: each event becomes a row of the store's
// outbox table, for an uploader or a support tool to read.
#include <functional>

#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"

namespace cb {

class LocalAnalytics : public Analytics {
public:
    /// `now` gives the event time in seconds; by default the wall clock
    /// (seconds since the Unix epoch).
    explicit LocalAnalytics(PrefsStore& store, std::function<double()> now = {});
    void customEvent(const std::vector<std::string>& fields) override;

    static double wallClockSeconds();

private:
    PrefsStore& store_;
    std::function<double()> now_;
};

}  // namespace cb
