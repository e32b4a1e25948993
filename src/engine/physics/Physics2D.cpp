/*
 * Runs the Box2D world behind the engine's rigid bodies and colliders. Registration only makes a
 * record; the Box2D bodies and fixtures are created or updated from the transforms at the start of
 * each step. After the simulation, poses are written back to the transforms, touching pairs are
 * compared with what was last reported, and the resulting messages are delivered. Contact
 * callbacks only count, so component handlers run after Box2D has finished its step. Records and
 * components point at each other, and removal has to clear both sides.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/physics/internal/PolygonSplit.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace cb {

// Record of one registered collider. The built fields remember the input of the current fixtures,
// so syncShape can tell whether they still fit.
struct PhysicsShape {
    Collider2D* col = nullptr;
    uint64_t id = 0;                  // registration order: pairs sort by it, so runs repeat
    PhysicsBody* owner = nullptr;     // the rigid body carrying the fixtures, or null
    b2Body* ownStatic = nullptr;      // the body of a collider with no rigid body above it
    Vec2 staticPos{};
    float staticAngle = 0;
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were made from, in the carrying body's frame.
    bool built = false;
    b2Body* builtOn = nullptr;
    bool builtSensor = false;
    bool builtCircle = false;
    float builtRadius = 0;
    std::vector<Vec2> builtPoints;
    bool warned = false;
};

namespace {

constexpr float kPosEps = 1e-5f;
constexpr float kAngleEps = 1e-4f;
constexpr float kShapeEps = 1e-4f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kDeliveryRounds = 4;

struct Pose {
    Vec2 p;
    float deg;
};

Pose worldPose(const Transform& t) { return {t.position().xy(), t.eulerAngles().z}; }

bool finite(const Pose& p) { return std::isfinite(p.p.x) && std::isfinite(p.p.y) && std::isfinite(p.deg); }

// The tolerance grows with the value: at 99 with an eps of 1e-5 it is 0.001. A NaN on either side
// compares as not near.
bool near(float a, float b, float eps) { return std::fabs(a - b) <= eps * (1 + std::fabs(a)); }

bool differs(const Pose& now, Vec2 p, float deg) {
    return !near(now.p.x, p.x, kPosEps) || !near(now.p.y, p.y, kPosEps) || !near(now.deg, deg, kAngleEps);
}

// buildFixtures stores the record's address in each fixture, so a record must outlive its
// fixtures.
PhysicsShape* shapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }

// Touch state of two colliders, summed over their fixtures.
struct Pair {
    PhysicsShape* a = nullptr;
    PhysicsShape* b = nullptr;
    // One contact per pair of fixtures: a collider split into two pieces can count 2 against a
    // single box.
    int contacts = 0;       // Box2D contacts touching now
    bool manual = false;    // overlap found by the test between non-dynamic bodies
    bool touching = false;  // as last reported to the components
    bool begun = false;     // a contact began during this step (it may have ended again)
    bool trigger = false;
};

enum class MsgKind { Collision, TriggerEnter, TriggerExit };

// Held as Refs because either object may be destroyed between queueing and delivery.
struct Message {
    MsgKind kind;
    Ref<GameObject> target;
    Ref<GameObject> other;
};

}  // namespace

// Holds the Box2D world and the records, and listens for its contacts.
struct Physics2D::Impl final : b2ContactListener {
    explicit Impl(Physics2D& owner) : self(owner) { makeWorld(); }

    Physics2D& self;
    b2Vec2 gravity{0, -9.81f};
    std::unique_ptr<b2World> b2;
    // Held by pointer so that growing the vectors moves no record: components, Box2D user data and
    // pairs all keep raw addresses.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsShape>> shapes;
    // Keyed by the two ids, lower first, so walking the map gives messages in an order that does
    // not depend on memory addresses.
    std::map<std::pair<uint64_t, uint64_t>, Pair> pairs;
    std::vector<Message> pending;
    uint64_t nextId = 1;
    // Reused every step.
    std::vector<std::pair<int, PhysicsBody*>> order;
    std::vector<Vec2> points;
    std::vector<std::vector<Vec2>> pieces;
    std::vector<Message> delivering;

    void makeWorld() {
        b2 = std::make_unique<b2World>(gravity);
        // Bodies resting on a tray that a tween slides away must notice; the
        // scenes are small enough to keep everything awake.
        b2->SetAllowSleeping(false);
        // Each new world needs its listener set again, and clear comes through here too.
        b2->SetContactListener(this);
    }

    // Contacts (called by Box2D inside Step, and while fixtures or bodies are destroyed).
    Pair& pairOf(PhysicsShape* a, PhysicsShape* b) {
        // Puts the lower id first, so both orders of the same two shapes lead to one entry.
        if (a->id > b->id) std::swap(a, b);
        auto [it, fresh] = pairs.try_emplace({a->id, b->id});
        if (fresh) {
            it->second.a = a;
            it->second.b = b;
            // One sensor is enough to make it a trigger pair.
            it->second.trigger = a->builtSensor || b->builtSensor;
        }
        return it->second;
    }
    void BeginContact(b2Contact* c) override {
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (!a || !b || a == b) return;
        Pair& p = pairOf(a, b);
        // Counted rather than flagged: when one of two touching pieces lets go, the colliders are
        // still in contact.
        ++p.contacts;
        p.begun = true;
    }
    void EndContact(b2Contact* c) override {
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (!a || !b || a == b) return;
        if (a->id > b->id) std::swap(a, b);
        // Looks up without creating, so an ending contact adds no new entry.
        auto it = pairs.find({a->id, b->id});
        if (it != pairs.end() && it->second.contacts > 0) --it->second.contacts;
    }

    // Messages.
    void queue(MsgKind kind, PhysicsShape& receiver, PhysicsShape& other) {
        GameObject& otherObj = other.col->gameObject();
        GameObject& colObj = receiver.col->gameObject();
        pending.push_back({kind, Ref<GameObject>(&colObj), Ref<GameObject>(&otherObj)});
        if (receiver.owner) {
            GameObject& bodyObj = receiver.owner->rb->gameObject();
            // A collider below its rigid body reports to both objects; when they are the same
            // object it gets one message.
            if (&bodyObj != &colObj) pending.push_back({kind, Ref<GameObject>(&bodyObj), Ref<GameObject>(&otherObj)});
        }
    }
    void queueBoth(MsgKind kind, Pair& p) {
        queue(kind, *p.a, *p.b);
        queue(kind, *p.b, *p.a);
    }

    static void deliver(const Message& m) {
        // Both objects are fetched again for every component, since the previous handler may have
        // destroyed either. Going by index also tolerates a component list that changes under the
        // loop.
        for (size_t i = 0;; ++i) {
            GameObject* target = m.target.get();
            GameObject* other = m.other.get();
            if (!target || !other || i >= target->components().size()) return;
            Component* c = target->components()[i].get();
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            switch (m.kind) {
                case MsgKind::Collision: c->OnCollisionEnter2D(*other); break;
                case MsgKind::TriggerEnter: c->OnTriggerEnter2D(*other); break;
                case MsgKind::TriggerExit: c->OnTriggerExit2D(*other); break;
            }
        }
    }

    void deliverPending() {
        // Handlers may disable colliders and so queue more; those follow in
        // the same step, up to a few rounds.
        for (int round = 0; round < kDeliveryRounds && !pending.empty(); ++round) {
            // The swap leaves pending free for what handlers queue, so the vector being walked
            // does not change. Anything still queued after the last round waits for the next step.
            delivering.swap(pending);
            for (const Message& m : delivering) deliver(m);
            delivering.clear();
        }
    }

    // Fixtures.
    void destroyFixtures(PhysicsShape& s) {
        // Destroying a fixture that touches something makes Box2D call EndContact, so the pair
        // counts fall here as well.
        for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
        if (!s.fixtures.empty() && s.owner) s.owner->massDirty = true;
        s.fixtures.clear();
        s.built = false;
    }

    void detachOwner(PhysicsShape& s) {
        if (!s.owner) return;
        std::erase(s.owner->shapes, &s);
        s.owner->massDirty = true;
        s.owner = nullptr;
    }

    // Exits for triggers the shape was in, then forgets its pairs.
    void dropPairs(PhysicsShape& s) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (p.a != &s && p.b != &s) {
                ++it;
                continue;
            }
            // Solid pairs go silently, as there is no message for the end of a collision.
            if (p.touching && p.trigger) queueBoth(MsgKind::TriggerExit, p);
            it = pairs.erase(it);
        }
    }

    PhysicsBody* findOwner(const Collider2D& c) const {
        // Walks up from the collider's own object to the nearest rigid body that already has a
        // Box2D body. One still waiting for a finite position is passed over.
        for (const GameObject* g = &c.gameObject(); g; g = g->parent())
            for (auto& comp : g->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->rec_ && rb->rec_->body) return rb->rec_;
        return nullptr;
    }

    // Makes fixtures from points, which are already in the target body's frame. A tiny circle or
    // an outline without pieces gives none.
    void buildFixtures(PhysicsShape& s, b2Body* target, bool circle, float radius, bool sensor) {
        b2FixtureDef fd;
        fd.density = 1;  // the rigid body's mass overrides it
        fd.friction = 0.4f;
        fd.restitution = 0;
        fd.isSensor = sensor;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        if (circle) {
            if (radius > kShapeEps) {
                b2CircleShape cs;
                cs.m_p = toB2(points[0]);
                cs.m_radius = radius;
                fd.shape = &cs;
                // CreateFixture copies the shape, so the local one may go out of scope.
                s.fixtures.push_back(target->CreateFixture(&fd));
            }
        } else {
            // Box2D polygons must be convex with a limited number of corners, so the outline is
            // cut into pieces and each becomes its own fixture.
            const SplitResult r = splitConvex(points, pieces);
            if (r.usedHull && !s.warned) {
                log::warning("physics: the outline of " + s.col->gameObject().path() +
                             " crosses itself; its convex hull is used");
                s.warned = true;
            }
            // The area is taken from the local outline, so a shape flattened only by its object's
            // scale gives no warning.
            if (!r.ok && !s.warned && std::fabs(signedArea(s.col->localOutline())) < 1e-6f) {
                log::warning("physics: the collider of " + s.col->gameObject().path() + " has no area; it touches nothing");
                s.warned = true;
            }
            b2Vec2 v[b2_maxPolygonVertices];
            for (auto& piece : pieces) {
                for (size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
                b2PolygonShape ps;
                ps.Set(v, static_cast<int32>(piece.size()));
                fd.shape = &ps;
                s.fixtures.push_back(target->CreateFixture(&fd));
            }
        }
        if (s.owner) s.owner->massDirty = true;
    }

    // Brings one collider in line with its transform: finds the body that carries it, expresses
    // its outline in that body's frame, and rebuilds the fixtures only if something changed.
    void syncShape(PhysicsShape& s) {
        Collider2D& c = *s.col;
        PhysicsBody* owner = findOwner(c);
        if (owner != s.owner) {
            // Comes before detachOwner, while the record still names the old body whose mass has
            // to be worked out again.
            destroyFixtures(s);
            detachOwner(s);
            if (owner) {
                owner->shapes.push_back(&s);
                s.owner = owner;
            }
        }
        b2Body* target = nullptr;
        if (owner) {
            if (s.ownStatic) {
                // Box2D frees a body's fixtures along with it, so the list is emptied first.
                destroyFixtures(s);
                b2->DestroyBody(s.ownStatic);
                s.ownStatic = nullptr;
            }
            target = owner->body;
        } else {
            const Pose pose = worldPose(c.transform());
            if (!finite(pose)) return;  // keeps what it had; nothing is built from NaN
            if (!s.ownStatic) {
                b2BodyDef d;
                d.type = b2_staticBody;
                d.position = toB2(pose.p);
                d.angle = pose.deg * kDegToRad;
                s.ownStatic = b2->CreateBody(&d);
                s.staticPos = pose.p;
                s.staticAngle = pose.deg;
            } else if (differs(pose, s.staticPos, s.staticAngle)) {
                // Moving the body is enough: a collider that only moved or turned keeps the same
                // outline in this frame, so its fixtures stay.
                s.ownStatic->SetTransform(toB2(pose.p), pose.deg * kDegToRad);
                s.staticPos = pose.p;
                s.staticAngle = pose.deg;
            }
            target = s.ownStatic;
        }

        // The outline in the carrying body's frame: world scale, rotation and
        // the offset from the body's object all end up in the vertices.
        const b2Transform xf = target->GetTransform();
        const Affine m = c.transform().localToWorld();
        // With an unrotated body at (3,0), a corner at world (3.5,0.5) becomes (0.5,0.5).
        auto toBody = [&](Vec2 local) {
            const Vec3 w = m.apply(Vec3(local, 0));
            return fromB2(b2MulT(xf, b2Vec2(w.x, w.y)));
        };
        points.clear();
        bool circle = false;
        float radius = 0;
        if (auto* cc = dynamic_cast<CircleCollider2D*>(&c)) {
            circle = true;
            points.push_back(toBody(cc->offset));
            const Vec3 ex = m.applyVector({1, 0, 0}), ey = m.applyVector({0, 1, 0});
            // A Box2D circle cannot be stretched, so the larger axis scale counts: radius 0.5
            // under scale (2,1) becomes 1.
            radius = std::fabs(cc->radius) * std::max(ex.xy().length(), ey.xy().length());
        } else {
            for (Vec2 p : c.localOutline()) points.push_back(toBody(p));
        }
        for (Vec2 p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (!std::isfinite(radius)) return;
        const bool sensor = c.isTrigger;
        // Unchanged shapes leave here, which keeps their contacts alive from step to step.
        if (s.built && s.builtOn == target && s.builtSensor == sensor && s.builtCircle == circle &&
            near(s.builtRadius, radius, kShapeEps) && s.builtPoints.size() == points.size()) {
            bool same = true;
            for (size_t i = 0; i < points.size() && same; ++i)
                same = near(points[i].x, s.builtPoints[i].x, kShapeEps) && near(points[i].y, s.builtPoints[i].y, kShapeEps);
            if (same) return;
        }
        // The pairs are kept through a rebuild, so neighbours that touch again in the coming step
        // are not reported a second time.
        destroyFixtures(s);
        // Recorded even when no fixture results, so a shape without area is not split again at
        // every step.
        s.built = true;
        s.builtOn = target;
        s.builtSensor = sensor;
        s.builtCircle = circle;
        s.builtRadius = radius;
        s.builtPoints = points;
        buildFixtures(s, target, circle, radius, sensor);
    }

    void syncBody(PhysicsBody& b) {
        Rigidbody2D& rb = *b.rb;
        const Pose pose = worldPose(rb.transform());
        if (!finite(pose)) {
            // Box2D would spread the NaN to everything it touches; hold the body where it was.
            if (!b.warned) log::warning("physics: " + rb.gameObject().path() + " has no finite position; its body waits");
            b.warned = true;
            // A body that exists still takes over its settings while its pose is held.
            if (b.body) applyBodySettings(b);
            return;
        }
        if (!b.body) {
            b2BodyDef d;
            d.type = b2_dynamicBody;  // applyBodySettings sets the real type
            d.position = toB2(pose.p);
            d.angle = pose.deg * kDegToRad;
            // Velocities stored by removeBody come back here, so a rigid body that is removed and
            // added again moves on as before.
            d.linearVelocity = toB2(rb.velocity_);
            d.angularVelocity = rb.angularVelocityRad_;
            d.userData.pointer = reinterpret_cast<uintptr_t>(&b);
            b.body = b2->CreateBody(&d);
            b.syncedPos = pose.p;
            b.syncedAngle = pose.deg;
            b.massDirty = true;
        } else if (differs(pose, b.syncedPos, b.syncedAngle)) {
            // Moved by code, a tween or a parent: the body follows, keeping its velocity.
            b.body->SetTransform(toB2(pose.p), pose.deg * kDegToRad);
            // The new pose becomes the baseline, so the same move is not applied twice.
            b.syncedPos = pose.p;
            b.syncedAngle = pose.deg;
        }
        applyBodySettings(b);
    }

    void applyPendingForces(PhysicsBody& b) {
        Rigidbody2D& rb = *b.rb;
        if (b.body->GetType() == b2_dynamicBody) {
            if (rb.pendingForce_.x != 0 || rb.pendingForce_.y != 0) b.body->ApplyForceToCenter(toB2(rb.pendingForce_), true);
            if (rb.pendingTorque_ != 0) b.body->ApplyTorque(rb.pendingTorque_, true);
            if (rb.pendingAngularImpulse_ != 0) b.body->ApplyAngularImpulse(rb.pendingAngularImpulse_, true);
        }
        // Cleared for every body type, so forces act for one step and do not pile up on a body
        // that is not dynamic.
        rb.pendingForce_ = {};
        rb.pendingTorque_ = 0;
        rb.pendingAngularImpulse_ = 0;
    }

    static int depthOf(const GameObject& g) {
        int d = 0;
        for (const GameObject* p = g.parent(); p; p = p->parent()) ++d;
        return d;
    }

    void writeBack() {
        // Parents first, so a nested body's own write is the last word on it.
        order.clear();
        for (auto& b : bodies)
            if (b->body && b->body->IsEnabled() && b->body->GetType() != b2_staticBody)
                order.emplace_back(depthOf(b->rb->gameObject()), b.get());
        // Being stable, the sort keeps registration order among bodies of equal depth.
        std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& [depth, b] : order) {
            Transform& t = b->rb->transform();
            const b2Vec2 p = b->body->GetPosition();
            const float deg = b->body->GetAngle() * kRadToDeg;
            const Vec3 wp = t.position();
            // Small differences are not written. Depth, and the x and y rotation below, stay as
            // they were, since the simulation knows only the plane.
            if (!near(wp.x, p.x, kPosEps) || !near(wp.y, p.y, kPosEps)) t.setPosition({p.x, p.y, wp.z});
            const Vec3 we = t.eulerAngles();
            if (!near(we.z, deg, kAngleEps)) t.setEulerAngles({we.x, we.y, deg});
        }
        for (auto& [depth, b] : order) {
            // Read back from the transforms once all writes are done. Otherwise a child carried
            // along by its parent, or a rounded angle, would look like a move by code at the next
            // step.
            const Pose pose = worldPose(b->rb->transform());
            b->syncedPos = pose.p;
            b->syncedAngle = pose.deg;
        }
    }

    // Box2D pairs only a dynamic body with something; a trigger carried by a
    // tween (kinematic, or no rigid body at all) against another non-dynamic
    // collider is tested here.
    struct OverlapQuery final : b2QueryCallback {
        Impl* impl = nullptr;
        PhysicsShape* self = nullptr;
        b2Fixture* fixture = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            PhysicsShape* os = shapeOf(other);
            b2Body* mine = fixture->GetBody();
            b2Body* theirs = other->GetBody();
            // Pairs with a dynamic body are left to Box2D's own contacts, and shapes on one body
            // are not tested against each other.
            if (!os || os == self || theirs == mine || theirs->GetType() == b2_dynamicBody || !theirs->IsEnabled())
                return true;
            if (b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, mine->GetTransform(), theirs->GetTransform()))
                impl->pairOf(self, os).manual = true;
            // Returning true lets the query go on to the next fixture.
            return true;
        }
    };

    void manualOverlaps() {
        // Overlaps are found afresh each step, so a pair not found again falls back to false.
        for (auto& [key, p] : pairs) p.manual = false;
        OverlapQuery q;
        q.impl = this;
        for (auto& sp : shapes) {
            PhysicsShape& s = *sp;
            // The search starts from sensors only, so two solid shapes without a dynamic body
            // report nothing. Two sensors may find each other twice, which merely sets the flag
            // again.
            if (!s.builtSensor || s.fixtures.empty()) continue;
            b2Body* body = s.fixtures.front()->GetBody();
            if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
            q.self = &s;
            for (b2Fixture* f : s.fixtures) {
                q.fixture = f;
                // The box query only gathers candidates; ReportFixture then tests the exact
                // shapes.
                b2->QueryAABB(&q, f->GetAABB(0));
            }
        }
    }

    // Compares each pair's present state with the one last reported, queues the difference, and
    // drops pairs that no longer touch.
    void collectMessages() {
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            const bool now = p.contacts > 0 || p.manual;
            // begun catches a touch shorter than a step: a ball that hits and bounces off has no
            // contacts left, yet still reports one collision. Its pair is then erased, so the next
            // bounce reports again.
            if (!p.touching && (now || p.begun)) {
                queueBoth(p.trigger ? MsgKind::TriggerEnter : MsgKind::Collision, p);
                if (!now && p.trigger) queueBoth(MsgKind::TriggerExit, p);  // in and out within one step
            } else if (p.touching && !now && p.trigger) {
                queueBoth(MsgKind::TriggerExit, p);
            }
            p.touching = now;
            p.begun = false;
            it = now ? std::next(it) : pairs.erase(it);
        }
    }

    void step(float dt) {
        // Bodies come before shapes, because findOwner accepts only rigid bodies whose Box2D body
        // exists.
        for (auto& b : bodies) syncBody(*b);
        for (auto& s : shapes) syncShape(*s);
        for (auto& b : bodies) {
            if (!b->body) continue;
            // Fixtures built or destroyed by syncShape change the mass data, so the settings are
            // applied again before any force acts.
            if (b->massDirty) applyBodySettings(*b);
            applyPendingForces(*b);
        }
        b2->Step(dt, kVelocityIterations, kPositionIterations);
        writeBack();
        manualOverlaps();
        collectMessages();
        // Comes last, so handlers see the transforms after this step and may remove bodies or
        // colliders.
        deliverPending();
    }

    // Registration.
    void addBody(Rigidbody2D& rb) {
        // A second registration is ignored. The Box2D body itself is created at the next step.
        if (rb.rec_) return;
        auto b = std::make_unique<PhysicsBody>();
        b->rb = &rb;
        rb.rec_ = b.get();
        rb.physics_ = &self;
        bodies.push_back(std::move(b));
    }

    void removeBody(Rigidbody2D& rb) {
        PhysicsBody* b = rb.rec_;
        if (!b) return;
        if (b->body) {
            // Saved before the body goes, for the component to hold while unregistered.
            rb.velocity_ = fromB2(b->body->GetLinearVelocity());
            rb.angularVelocityRad_ = b->body->GetAngularVelocity();
            // Its colliders fall back to bodies of their own at the next step.
            for (PhysicsShape* s : b->shapes) {
                // Has to happen before DestroyBody, which would free the fixtures and leave the
                // records with stale pointers.
                destroyFixtures(*s);
                s->owner = nullptr;
            }
            b->shapes.clear();
            b2->DestroyBody(b->body);
        }
        rb.rec_ = nullptr;
        rb.physics_ = nullptr;
        std::erase_if(bodies, [b](auto& p) { return p.get() == b; });
    }

    void addCollider(Collider2D& c) {
        if (c.rec_) return;
        auto s = std::make_unique<PhysicsShape>();
        s->col = &c;
        // Ids are not handed out again, even after clear, so a new collider cannot match an old
        // pair's key.
        s->id = nextId++;
        c.rec_ = s.get();
        c.physics_ = &self;
        shapes.push_back(std::move(s));
    }

    void removeCollider(Collider2D& c) {
        PhysicsShape* s = c.rec_;
        if (!s) return;
        // The order matters: destroying fixtures calls EndContact, which needs the record;
        // dropPairs then queues trigger exits and needs the owner; only after that is the owner
        // detached and the record freed.
        destroyFixtures(*s);
        dropPairs(*s);
        detachOwner(*s);
        if (s->ownStatic) b2->DestroyBody(s->ownStatic);
        c.rec_ = nullptr;
        c.physics_ = nullptr;
        std::erase_if(shapes, [s](auto& p) { return p.get() == s; });
    }

    // Empties the simulation but keeps every registration, so bodies and fixtures are built anew
    // at the next step.
    void clear() {
        for (auto& b : bodies) {
            // Only forgotten here, not destroyed: the old world frees its bodies and fixtures when
            // makeWorld replaces it.
            b->body = nullptr;
            b->shapes.clear();
            b->massDirty = true;
            b->appliedMass = -1;
            Rigidbody2D& rb = *b->rb;
            rb.velocity_ = {};
            rb.angularVelocityRad_ = 0;
            rb.pendingForce_ = {};
            rb.pendingTorque_ = 0;
            rb.pendingAngularImpulse_ = 0;
        }
        for (auto& s : shapes) {
            s->fixtures.clear();
            s->owner = nullptr;
            s->ownStatic = nullptr;
            s->built = false;
        }
        // Pairs and queued messages go without trigger exits being sent.
        pairs.clear();
        pending.clear();
        makeWorld();  // the old world frees its bodies without calling back
    }

    // Components may outlive the physics world; with null pointers their later removal calls do
    // nothing.
    void detachAll() {
        for (auto& b : bodies) {
            b->rb->rec_ = nullptr;
            b->rb->physics_ = nullptr;
        }
        for (auto& s : shapes) {
            s->col->rec_ = nullptr;
            s->col->physics_ = nullptr;
        }
    }
};

Physics2D::Physics2D(World& w) : world_(w), impl_(std::make_unique<Impl>(*this)) {}

Physics2D::~Physics2D() { impl_->detachAll(); }

void Physics2D::step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps. Forces
    // waiting on the rigid bodies are kept for the next real step.
    if (!(dt > 0)) return;
    impl_->step(dt);
}

void Physics2D::clear() { impl_->clear(); }

Vec2 Physics2D::gravity() const { return fromB2(impl_->gravity); }

void Physics2D::setGravity(Vec2 g) {
    // The copy outside the Box2D world lets gravity survive clear, which builds the new world from
    // it.
    impl_->gravity = toB2(g);
    impl_->b2->SetGravity(impl_->gravity);
}

// Includes the static bodies made for colliders without a rigid body, but not registrations whose
// body has yet to be created.
int Physics2D::bodyCount() const { return impl_->b2->GetBodyCount(); }

void Physics2D::addBody(Rigidbody2D& rb) { impl_->addBody(rb); }
void Physics2D::removeBody(Rigidbody2D& rb) { impl_->removeBody(rb); }
void Physics2D::addCollider(Collider2D& c) { impl_->addCollider(c); }
void Physics2D::removeCollider(Collider2D& c) { impl_->removeCollider(c); }

}  // namespace cb
