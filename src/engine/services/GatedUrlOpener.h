#pragma once
// Every address the game opens waits for the grown-ups' gate.
//
//   GatedUrlOpener url(deviceOpener, linkGate);
//   services.url = &url;
#include <string>

#include "engine/services/LinkGate.h"
#include "engine/services/Services.h"

namespace cb {

class GatedUrlOpener : public UrlOpener {
public:
    /// `inner` and `gate` must outlive this opener.
    GatedUrlOpener(UrlOpener& inner, LinkGate& gate) : inner_(inner), gate_(gate) {}
    /// True when the gate took the request (the address opens once it is passed, or never).
    bool open(const std::string& url) override {
        return gate_.guard([this, url] { inner_.open(url); });
    }

private:
    UrlOpener& inner_;
    LinkGate& gate_;
};

}  // namespace cb
