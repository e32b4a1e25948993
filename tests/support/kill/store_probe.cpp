// Opens the progress store at argv[1] the way the game does, and prints what
// it holds: "VisibleLevels Levels events persistent". The kill test runs it
// under the kill shim to stop it at each step of a recovery.
#include <cstdio>

#include "engine/services/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 2;
    }
    auto store = cb::PrefsStore::openFile(argv[1]);
    int completes = 0;
    for (const auto& e : store->analyticsEvents())
        completes += e.fields.size() == 3 && e.fields[2] == "Complete";
    std::printf("%d %d %d %d\n", store->GetInt("VisibleLevels"), store->GetInt("Levels"), completes,
                store->isPersistent() ? 1 : 0);
    return 0;
}
