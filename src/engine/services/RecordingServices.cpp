/*
 * Each double here stores what a test may want to inspect, then passes a text form of the call to
 * record(), which feeds its own list and, if attached, a shared journal. Callbacks run
 * synchronously, except that a rewarded ad's waits in a queue until the test calls
 * finishRewarded(). TestServices ties the doubles to one journal.
 */
#include "engine/services/RecordingServices.h"

namespace cb {

void CallRecorder::record(std::string call) {
    // Must come before the move below, which leaves `call` unspecified.
    if (journal) journal->push_back(std::string(service_) + "." + call);
    calls.push_back(std::move(call));
}

void RecordingAds::showBanner() {
    bannerVisible = true;
    record("showBanner");
}

void RecordingAds::hideBanner() {
    bannerVisible = false;
    record("hideBanner");
}

void RecordingAds::showMrec() {
    mrecVisible = true;
    record("showMrec");
}

void RecordingAds::hideMrec() {
    mrecVisible = false;
    record("hideMrec");
}

void RecordingAds::showInterstitial(const std::string& placement) { record("showInterstitial:" + placement); }

void RecordingAds::showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) {
    record("showRewarded:" + placement);
    pending_.push_back({placement, std::move(onDone)});
}

void RecordingAds::openPrivacyPolicy() { record("openPrivacyPolicy"); }

bool RecordingAds::finishRewarded(bool completed) {
    if (pending_.empty()) return false;
    // Taken off the queue first: the callback may show another rewarded ad.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    // Recorded before the callback runs, so whatever the callback triggers lands later in the
    // journal.
    record("rewardedDone:" + p.placement + (completed ? ":completed" : ":skipped"));
    if (p.onDone) p.onDone(completed);
    return true;
}

void RecordingAnalytics::customEvent(const std::vector<std::string>& fields) {
    events.push_back(fields);
    std::string call = "customEvent:";
    // {"a","b"} becomes "customEvent:a,b"; `events` keeps the field boundaries even when a field
    // contains a comma.
    for (size_t i = 0; i < fields.size(); ++i) call += (i ? "," : "") + fields[i];
    record(std::move(call));
}

void RecordingReviewPrompt::request() {
    ++requests;
    record("request");
}

void RecordingReviewPrompt::requestFromSettings(std::function<void()> otherwise) {
    record("requestFromSettings");
    if (otherwise) otherwise();
}

void RecordingVibration::vibrate(int ms) {
    requests.push_back(ms);
    record("vibrate:" + std::to_string(ms));
}

bool RecordingUrlOpener::open(const std::string& url) {
    opened.push_back(url);
    record("open:" + url);
    return result;
}

void RecordingDeviceInfo::setSleepTimeout(int timeout) {
    sleep = timeout;
    record("setSleepTimeout:" + std::to_string(timeout));
}

TestServices::TestServices() {
    // The pointers lead into this very object, so a memberwise copy would record into the source's
    // journal. The store is no CallRecorder, so its writes leave no entry.
    for (CallRecorder* r : std::initializer_list<CallRecorder*>{&ads, &analytics, &review, &vibration, &url, &device})
        r->journal = &journal;
    services = Services{&store, &ads, &analytics, &review, &vibration, &url, &device};
}

}  // namespace cb
