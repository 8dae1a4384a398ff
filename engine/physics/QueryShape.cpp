#include "engine/physics/QueryShape.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

Vector3 AbsV(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The point of segment ab nearest to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // A capsule of zero half height has both ends at one point; returning it here avoids dividing
    // by zero and lets the capsule act as a sphere.
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves t*t + 2*b*t + cc = 0, whose leading coefficient is 1 only for unit d, and keeps the
// nearer root. From (0,0,-5) along +z at a unit sphere on the origin: b = -5, cc = 24, disc = 1,
// so t = 4. On a miss t is left unwritten.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float maxT,
               float& t) {
    const Vector3 m = o - c;
    const float b = Vector3::Dot(m, d);
    const float cc = Vector3::Dot(m, m) - r * r;
    // Starting inside (or on) the sphere is no hit, as for every shape.
    if (cc <= 0.0f) return false;
    // The origin is outside by now, so a ray pointing away from the centre has no root ahead of
    // it.
    if (b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit < 0.0f || hit > maxT) return false;
    t = hit;
    return true;
}

}  // namespace

QueryShape QueryShape::From(Collider* collider, const ColliderGeometry& g) {
    QueryShape s;
    s.collider = collider;
    s.gameObject = collider ? collider->gameObject() : nullptr;
    s.layerBit = s.gameObject ? 1u << unsigned(s.gameObject->layer()) : 0u;
    s.type = g.type;
    switch (g.type) {
        case ColliderShapeType::Box: {
            s.center = g.center;
            s.axisX = g.rotation * Vector3::right();
            s.axisY = g.rotation * Vector3::up();
            s.axisZ = g.rotation * Vector3::forward();
            s.half = g.halfExtents;
            const Vector3 ext =
                AbsV(s.axisX) * s.half.x + AbsV(s.axisY) * s.half.y + AbsV(s.axisZ) * s.half.z;
            s.boundsMin = s.center - ext;
            s.boundsMax = s.center + ext;
            break;
        }
        case ColliderShapeType::Sphere:
            s.center = g.center;
            s.radius = g.radius;
            s.boundsMin = s.center - Vector3::one() * g.radius;
            s.boundsMax = s.center + Vector3::one() * g.radius;
            break;
        case ColliderShapeType::Capsule: {
            Vector3 local;
            local[g.axis] = 1.0f;
            const Vector3 a = g.rotation * local * g.halfHeight;
            s.center = g.center - a;
            s.end = g.center + a;
            s.radius = g.radius;
            s.boundsMin = Vector3::Min(s.center, s.end) - Vector3::one() * g.radius;
            s.boundsMax = Vector3::Max(s.center, s.end) + Vector3::one() * g.radius;
            break;
        }
        case ColliderShapeType::Mesh:
            break;
    }
    return s;
}

// t and normal are written only when the result is true, so a caller can keep its previous best
// hit in them across misses.
bool RayShape(const QueryShape& s, const Vector3& o, const Vector3& d, float maxT, float& t,
              Vector3& normal) {
    switch (s.type) {
        case ColliderShapeType::Box: {
            // Slabs in the box's own frame. A huge finite inverse stands in for infinity along
            // axes the ray runs parallel to (an origin outside such a slab then misses, one inside
            // never limits the ray), which keeps the test free of branches per axis.
            const Vector3 rel = o - s.center;
            const float ox = Vector3::Dot(rel, s.axisX), oy = Vector3::Dot(rel, s.axisY),
                        oz = Vector3::Dot(rel, s.axisZ);
            const float dx = Vector3::Dot(d, s.axisX), dy = Vector3::Dot(d, s.axisY),
                        dz = Vector3::Dot(d, s.axisZ);
            const float ix = dx != 0.0f ? 1.0f / dx : 1e30f, iy = dy != 0.0f ? 1.0f / dy : 1e30f,
                        iz = dz != 0.0f ? 1.0f / dz : 1e30f;
            // Distances at which the ray crosses the two planes of each slab; a negative direction
            // swaps their order, hence the min and max below. With dx = 0 and half size 1, ox = 2
            // gives -3e30 and -1e30, an exit behind the origin and so a miss, while ox = 0 gives
            // -1e30 and 1e30.
            const float x1 = (-s.half.x - ox) * ix, x2 = (s.half.x - ox) * ix;
            const float y1 = (-s.half.y - oy) * iy, y2 = (s.half.y - oy) * iy;
            const float z1 = (-s.half.z - oz) * iz, z2 = (s.half.z - oz) * iz;
            const float ex = std::min(x1, x2), ey = std::min(y1, y2), ez = std::min(z1, z2);
            const float tEnter = std::max(std::max(ex, ey), ez);
            const float tExit =
                std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::max(z1, z2));
            // tEnter < 0: the origin is inside, or the box lies behind it.
            if (tEnter > tExit || tEnter < 0.0f || tEnter > maxT) return false;
            t = tEnter;
            // Exact comparison works because tEnter is a copy of one of the three entry distances.
            // The slab entered last owns the face that was hit; on an edge or corner x wins over
            // y, and y over z. The sign turns the normal against the ray.
            if (tEnter == ex)
                normal = s.axisX * (dx > 0.0f ? -1.0f : 1.0f);
            else if (tEnter == ey)
                normal = s.axisY * (dy > 0.0f ? -1.0f : 1.0f);
            else
                normal = s.axisZ * (dz > 0.0f ? -1.0f : 1.0f);
            return true;
        }
        case ColliderShapeType::Sphere:
            if (!RaySphere(s.center, s.radius, o, d, maxT, t)) return false;
            normal = (o + d * t - s.center).normalized();
            return true;
        case ColliderShapeType::Capsule: {
            const float r = s.radius;
            const Vector3 pa = s.center, pb = s.end;
            const Vector3 ba = pb - pa;
            const Vector3 oa = o - pa;
            const float baba = Vector3::Dot(ba, ba);
            if ((o - ClosestOnSegment(pa, pb, o)).sqrMagnitude() <= r * r) return false;
            float hit = Mathf::Infinity;
            const float bard = Vector3::Dot(ba, d);
            const float baoa = Vector3::Dot(ba, oa);
            // This is baba times the squared sine of the angle between ray and axis. It nears zero
            // for parallel rays, so the threshold below scales with baba and sends those rays to
            // the end spheres instead of dividing by a tiny a.
            const float a = baba - bard * bard;
            if (baba > 0.0f && a > 1e-9f * baba) {
                // The cylinder between the two end spheres.
                const float rdoa = Vector3::Dot(d, oa);
                const float oaoa = Vector3::Dot(oa, oa);
                // The cylinder quadratic is multiplied through by baba to avoid normalizing the
                // axis. For ends (0,-1,0) and (0,1,0), r = 0.5 and a ray from (-3,0.5,0) along +x:
                // a = 4, b = -12, c = 35, disc = 4, tc = 2.5.
                const float b = baba * rdoa - baoa * bard;
                const float c = baba * oaoa - baoa * baoa - r * r * baba;
                const float disc = b * b - a * c;
                // Missing the endless cylinder rules out the end spheres too, since they lie
                // within it.
                if (disc < 0.0f) return false;
                const float tc = (-b - std::sqrt(disc)) / a;
                // Position along the axis scaled by baba: 0 at pa, baba at pb. An entry outside
                // that range is beyond the flat ends, where only an end sphere can be hit.
                const float y = baoa + tc * bard;
                if (y > 0.0f && y < baba && tc >= 0.0f) hit = tc;
            }
            if (hit == Mathf::Infinity) {
                // The end spheres (also the whole answer for rays along the axis).
                float ts;
                if (RaySphere(pa, r, o, d, maxT, ts)) hit = ts;
                if (RaySphere(pb, r, o, d, maxT, ts) && ts < hit) hit = ts;
            }
            if (hit > maxT) return false;
            t = hit;
            // Measuring from the nearest core point gives the sideways normal on the cylinder and
            // the radial one on the caps with one formula.
            const Vector3 p = o + d * t;
            normal = (p - ClosestOnSegment(pa, pb, p)).normalized();
            return true;
        }
        case ColliderShapeType::Mesh:
            return false;
    }
    return false;
}

Vector3 ClosestPointOnShape(const QueryShape& s, const Vector3& p) {
    switch (s.type) {
        case ColliderShapeType::Box: {
            const Vector3 rel = p - s.center;
            // Clamping each coordinate in the box's frame leaves inside points unchanged: with
            // half size 1, local (3,0.5,0) becomes (1,0.5,0).
            const float x = std::clamp(Vector3::Dot(rel, s.axisX), -s.half.x, s.half.x);
            const float y = std::clamp(Vector3::Dot(rel, s.axisY), -s.half.y, s.half.y);
            const float z = std::clamp(Vector3::Dot(rel, s.axisZ), -s.half.z, s.half.z);
            return s.center + s.axisX * x + s.axisY * y + s.axisZ * z;
        }
        case ColliderShapeType::Sphere: {
            const Vector3 rel = p - s.center;
            const float len = rel.magnitude();
            // Besides keeping inside points, this returns before the division when p is exactly at
            // the centre.
            if (len <= s.radius) return p;
            return s.center + rel * (s.radius / len);
        }
        case ColliderShapeType::Capsule: {
            const Vector3 core = ClosestOnSegment(s.center, s.end, p);
            const Vector3 rel = p - core;
            const float len = rel.magnitude();
            if (len <= s.radius) return p;
            return core + rel * (s.radius / len);
        }
        case ColliderShapeType::Mesh:
            break;
    }
    return p;
}

bool SphereOverlapsShape(const QueryShape& s, const Vector3& center, float radius) {
    switch (s.type) {
        case ColliderShapeType::Box:
            // A centre inside the box is its own nearest point, so the distance is zero and the
            // overlap holds.
            return (ClosestPointOnShape(s, center) - center).sqrMagnitude() <= radius * radius;
        case ColliderShapeType::Sphere: {
            // Adding the radii turns the test into a point against one larger sphere: radii 1 and
            // 0.5 with centres 1.5 apart compare 2.25 with 2.25 and count as touching.
            const float r = radius + s.radius;
            return (center - s.center).sqrMagnitude() <= r * r;
        }
        case ColliderShapeType::Capsule: {
            const float r = radius + s.radius;
            return (center - ClosestOnSegment(s.center, s.end, center)).sqrMagnitude() <= r * r;
        }
        case ColliderShapeType::Mesh:
            break;
    }
    return false;
}

}  // namespace engine
