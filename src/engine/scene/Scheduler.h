#pragma once
// Runs the routines and delayed calls of every component, in step (6) of the
// frame. Entries are kept in start order, so routines that become due in the
// same frame resume in the order they were started.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace cb {

class Component;
class GameObject;
class GameClock;

class Scheduler {
public:
    explicit Scheduler(const GameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the first step at once; returns 0 when the routine finished in it.
    RoutineId start(Component& owner, Routine r);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    /// Stops the routines of every component on `obj` (not its children).
    void stopAllOn(const GameObject& obj);
    bool isRunning(RoutineId id) const;
    int routineCount() const;

    void invoke(Component& owner, std::string method, double delay, double repeat);
    void cancelInvoke(const Component& owner, std::string_view method);
    bool isInvoking(const Component& owner, std::string_view method) const;

    /// Resumes every routine whose wait is over, then fires due delayed calls.
    void update();
    /// Drops everything (scene teardown).
    void clear();

private:
    struct Entry {
        RoutineId id;
        Routine::Handle h;
        Component* owner;
        std::shared_ptr<Liveness> ownerLife;
        const GameObject* object;
        double resumeAt = 0;
        long long startFrame = 0;
        bool stopped = false;
        bool finished = false;  // ended by itself, not stopped
    };
    struct Delayed {
        Component* owner;
        std::shared_ptr<Liveness> ownerLife;
        std::string method;
        double due;
        double repeat;
        long long frame;  // a call is never due in the frame that scheduled it
        bool cancelled = false;
    };
    Entry* find(RoutineId id);
    const Entry* find(RoutineId id) const;
    void resume(RoutineId id);
    /// Stops the routines waiting for `id`, which was stopped before its end.
    void stopAwaiting(RoutineId id);

    const GameClock& clock_;
    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    RoutineId nextId_ = 1;
    std::vector<RoutineId> stack_;  // routines executing right now (nested starts)
};

}  // namespace cb
