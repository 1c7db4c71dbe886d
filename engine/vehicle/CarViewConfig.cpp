/*
 * Converts one car view to and from JSON. Reading checks key by key and stops at the first
 * problem, returning a message that names the key; an empty result means success. An absent key
 * leaves the field as the caller had it, except for the kind, which goes back to chase. Writing
 * emits only the fields that the view's kind uses.
 */
#include "engine/vehicle/CarViewConfig.h"

#include <cmath>

namespace engine {

namespace {

// Reads a number that must be above 0 and at most max. An absent key is no error and leaves out
// untouched.
FieldError readPositive(const Json& j, const char* key, float& out, ReadContext& ctx, float max) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    // Works on a copy, so a rejected number never reaches out. For fov, 179 is accepted and 180 is
    // refused.
    float value = out;
    if (auto e = FieldCodec<float>::read(*it, value, ctx)) return std::string(key) + ": " + *e;
    if (!std::isfinite(value) || value <= 0.0f || value > max) return std::string(key) + ": out of range";
    out = value;
    return std::nullopt;
}

}  // namespace

// Fields are stored as they are read, so after an error the view keeps those that came before it;
// the caller must not take a failed view as unchanged.
FieldError FieldCodec<CarView>::read(const Json& j, CarView& out, ReadContext& ctx) {
    if (!j.is_object()) return "a view is an object";
    // Reset in place: the point reference is bound later to this very element.
    out.kind = CarViewKind::Chase;
    if (auto it = j.find("kind"); it != j.end()) {
        if (!it->is_string()) return "kind: expected \"point\" or \"chase\"";
        const std::string kind = it->get<std::string>();
        if (kind == "point") {
            out.kind = CarViewKind::Point;
        } else if (kind != "chase") {
            // An unknown kind is an error, so a misspelt one does not quietly become a chase view.
            return "kind: expected \"point\" or \"chase\"";
        }
    }
    if (auto it = j.find("point"); it != j.end())
        if (auto e = FieldCodec<Handle<Object>>::read(*it, out.point, ctx)) return "point: " + *e;
    if (auto it = j.find("offset"); it != j.end())
        if (auto e = FieldCodec<glm::vec3>::read(*it, out.offset, ctx)) return "offset: " + *e;
    if (auto it = j.find("rotation"); it != j.end())
        if (auto e = FieldCodec<glm::vec3>::read(*it, out.rotationDegrees, ctx)) return "rotation: " + *e;
    if (auto e = readPositive(j, "fov", out.fovDegrees, ctx, 179.0f)) return e;
    if (auto e = readPositive(j, "distance", out.distanceMeters, ctx, 1000.0f)) return e;
    if (auto e = readPositive(j, "positionFrequency", out.positionFrequency, ctx, 1000.0f)) return e;
    if (auto e = readPositive(j, "yawFrequency", out.yawFrequency, ctx, 1000.0f)) return e;
    // Heights may be zero or negative, for instance to look at a spot below the car's origin, so
    // they skip readPositive and are limited to 1000 either way.
    for (auto [key, target] : {std::pair{"height", &out.heightMeters}, std::pair{"lookHeight", &out.lookHeightMeters}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        float value = *target;
        if (auto e = FieldCodec<float>::read(*it, value, ctx)) return std::string(key) + ": " + *e;
        if (!std::isfinite(value) || std::fabs(value) > 1000.0f) return std::string(key) + ": out of range";
        *target = value;
    }
    return std::nullopt;
}

// Values belonging to the other kind are dropped: a point view written and read back into a fresh
// CarView has the default distance, heights and frequencies.
Json FieldCodec<CarView>::write(const CarView& view) {
    Json j{{"kind", view.kind == CarViewKind::Point ? "point" : "chase"}, {"fov", view.fovDegrees}};
    if (view.kind == CarViewKind::Point) {
        j["point"] = FieldCodec<Handle<Object>>::write(view.point);
        j["offset"] = FieldCodec<glm::vec3>::write(view.offset);
        j["rotation"] = FieldCodec<glm::vec3>::write(view.rotationDegrees);
    } else {
        j["distance"] = view.distanceMeters;
        j["height"] = view.heightMeters;
        j["lookHeight"] = view.lookHeightMeters;
        j["positionFrequency"] = view.positionFrequency;
        j["yawFrequency"] = view.yawFrequency;
    }
    return j;
}

}  // namespace engine
