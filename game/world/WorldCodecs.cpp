/*
 * Reads and writes the world's records as JSON, one codec per record type. Reading changes only
 * the members present, so the defaults in the structs are also the defaults of the file format,
 * and an error travels up with the name of each member it passed through. Writing rounds numbers
 * to three decimals and turns colours into hex text and enums into names. Ranges are not checked
 * here; WorldAsset::prepare() does that afterwards.
 */
#include "game/world/WorldCodecs.h"

#include <array>
#include <cmath>
#include <string_view>

namespace game {

// Works in double so that the result prints short: 3.2f widens to about 3.20000005 and comes out
// as 3.2. JSON has no way to write NaN or infinity, so those become 0.
double roundedForFile(float value) {
    if (!std::isfinite(value)) return 0.0;
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

engine::Json colourForFile(const engine::Color& c) {
    // Colours are eight-bit in every generator, so hex text loses nothing.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Room for the longest form, a hash and eight digits, plus the closing zero.
    char text[10];
    // Tests the rounded byte, not the float: an alpha of 0.999 rounds to 255 and is written as
    // opaque, without its two digits.
    if (byte(c.a) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    }
    return text;
}

}  // namespace game

namespace engine {

namespace {

using game::colourForFile;
using game::roundedForFile;

Json vec(glm::vec2 v) { return Json::array({roundedForFile(v.x), roundedForFile(v.y)}); }
Json vec(glm::vec3 v) { return Json::array({roundedForFile(v.x), roundedForFile(v.y), roundedForFile(v.z)}); }

// Reads member `key` into `out` when present; an error names the member.
template <class T>
FieldError member(const Json& j, const char* key, T& out, ReadContext& ctx) {
    auto it = j.find(key);
    // A missing member is no error and leaves `out` as it was.
    if (it == j.end()) return std::nullopt;
    // Each level puts its key in front, so a bad size inside a road's rectangle reads "rect: size:
    // ..." by the time it has left the road's codec.
    if (auto e = FieldCodec<T>::read(*it, out, ctx)) return std::string(key) + ": " + *e;
    return std::nullopt;
}

// Returns from the function it is used in, and expects `j` and `ctx` to be in scope there under
// those names.
#define READ(key, field) \
    if (auto e = member(j, key, field, ctx)) return e

template <class E, std::size_t N>
FieldError readName(const Json& j, const char* key, E& out, const std::array<std::string_view, N>& names) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_string()) return std::string(key) + ": expected a name";
    const std::string text = it->get<std::string>();
    // The position in the table is the enum's value, so the tables must follow the order of their
    // enums without gaps. The match is case-sensitive.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = static_cast<E>(i);
            return std::nullopt;
        }
    }
    // The unknown text is cut to 40 characters to keep the message short.
    return std::string(key) + ": unknown \"" + text.substr(0, 40) + "\"";
}

// In RoofShape order: "sawtooth" stands at index 2, the value of RoofShape::Sawtooth.
constexpr std::array<std::string_view, 3> kRoofNames{"flat", "gable", "sawtooth"};
// In PropKind order, both for reading and writing. A new kind needs its name here at the index of
// its value, and the array length raised with it.
constexpr std::array<std::string_view, 12> kPropNames{"tree", "pine", "lamp", "parkedCar", "container", "bush",
                                                      "cone", "barrier", "crane", "bench", "turnLeft", "turnRight"};

FieldError needObject(const Json& j) {
    if (!j.is_object()) return "expected an object";
    return std::nullopt;
}

}  // namespace

// An error stops the reading at once, and the members read before it stay changed in `out`, so a
// failed record should not be used.
FieldError FieldCodec<game::GroundRect>::read(const Json& j, game::GroundRect& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("centre", out.centreM);
    READ("size", out.sizeM);
    READ("heading", out.headingDegrees);
    return std::nullopt;
}

Json FieldCodec<game::GroundRect>::write(const game::GroundRect& r) {
    Json j{{"centre", vec(r.centreM)}, {"size", vec(r.sizeM)}};
    // A zero heading is left out, and reading restores it from the struct's default.
    if (r.headingDegrees != 0.0f) j["heading"] = roundedForFile(r.headingDegrees);
    return j;
}

FieldError FieldCodec<game::RoadPiece>::read(const Json& j, game::RoadPiece& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    // Goes through the rectangle's own codec, so missing members inside "rect" keep their defaults
    // too.
    READ("rect", out.rect);
    READ("colour", out.colour);
    return std::nullopt;
}

Json FieldCodec<game::RoadPiece>::write(const game::RoadPiece& v) {
    return Json{{"rect", FieldCodec<game::GroundRect>::write(v.rect)}, {"colour", colourForFile(v.colour)}};
}

FieldError FieldCodec<game::Marking>::read(const Json& j, game::Marking& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("rect", out.rect);
    READ("colour", out.colour);
    return std::nullopt;
}

Json FieldCodec<game::Marking>::write(const game::Marking& v) {
    return Json{{"rect", FieldCodec<game::GroundRect>::write(v.rect)}, {"colour", colourForFile(v.colour)}};
}

// A slab given only a rectangle keeps the default height of 0.15 m and the default colours.
FieldError FieldCodec<game::Slab>::read(const Json& j, game::Slab& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("rect", out.rect);
    READ("height", out.heightM);
    READ("colour", out.colour);
    READ("side", out.sideColour);
    return std::nullopt;
}

Json FieldCodec<game::Slab>::write(const game::Slab& v) {
    return Json{{"rect", FieldCodec<game::GroundRect>::write(v.rect)},
                {"height", roundedForFile(v.heightM)},
                {"colour", colourForFile(v.colour)},
                {"side", colourForFile(v.sideColour)}};
}

FieldError FieldCodec<game::Building>::read(const Json& j, game::Building& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("rect", out.footprint);
    READ("height", out.heightM);
    // Read by name and not through READ, since the file holds text where the struct holds an enum.
    if (auto e = readName(j, "roof", out.roof, kRoofNames)) return e;
    READ("roofHeight", out.roofHeightM);
    READ("colour", out.colour);
    READ("roofColour", out.roofColour);
    READ("floor", out.floorHeightM);
    READ("windows", out.windowColour);
    return std::nullopt;
}

// The roof is used as an index into kRoofNames, so it must be one of the three shapes; prepare()
// sees to that.
Json FieldCodec<game::Building>::write(const game::Building& v) {
    return Json{{"rect", FieldCodec<game::GroundRect>::write(v.footprint)},
                {"height", roundedForFile(v.heightM)},
                {"roof", kRoofNames[static_cast<std::size_t>(v.roof)]},
                {"roofHeight", roundedForFile(v.roofHeightM)},
                {"colour", colourForFile(v.colour)},
                {"roofColour", colourForFile(v.roofColour)},
                {"floor", roundedForFile(v.floorHeightM)},
                {"windows", colourForFile(v.windowColour)}};
}

FieldError FieldCodec<game::Prop>::read(const Json& j, game::Prop& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    if (auto e = readName(j, "kind", out.kind, kPropNames)) return e;
    READ("at", out.positionM);
    READ("heading", out.headingDegrees);
    READ("scale", out.scale);
    READ("colour", out.colour);
    return std::nullopt;
}

// Heading and scale are written only when they differ from the defaults, which keeps long prop
// lists short. The kind indexes kPropNames, so it must be a valid PropKind.
Json FieldCodec<game::Prop>::write(const game::Prop& v) {
    Json j{{"kind", kPropNames[static_cast<std::size_t>(v.kind)]}, {"at", vec(v.positionM)}};
    if (v.headingDegrees != 0.0f) j["heading"] = roundedForFile(v.headingDegrees);
    if (v.scale != 1.0f) j["scale"] = roundedForFile(v.scale);
    if (!(v.colour == engine::Color{})) j["colour"] = colourForFile(v.colour);
    return j;
}

FieldError FieldCodec<game::LightPost>::read(const Json& j, game::LightPost& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("id", out.id);
    READ("at", out.positionM);
    READ("heading", out.headingDegrees);
    // Kept as plain text; whether such a light exists is settled only when the world is built.
    READ("phaseOf", out.phaseOf);
    READ("crossing", out.crossing);
    READ("green", out.greenSeconds);
    READ("amber", out.amberSeconds);
    READ("red", out.redSeconds);
    READ("offset", out.offsetSeconds);
    return std::nullopt;
}

// Writes every member, even an empty phaseOf or a crossing that is false, unlike the prop codec.
Json FieldCodec<game::LightPost>::write(const game::LightPost& v) {
    return Json{{"id", v.id},
                {"at", vec(v.positionM)},
                {"heading", roundedForFile(v.headingDegrees)},
                {"phaseOf", v.phaseOf},
                {"crossing", v.crossing},
                {"green", roundedForFile(v.greenSeconds)},
                {"amber", roundedForFile(v.amberSeconds)},
                {"red", roundedForFile(v.redSeconds)},
                {"offset", roundedForFile(v.offsetSeconds)}};
}

FieldError FieldCodec<game::SpawnPoint>::read(const Json& j, game::SpawnPoint& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("name", out.name);
    READ("at", out.positionM);
    READ("heading", out.headingDegrees);
    return std::nullopt;
}

Json FieldCodec<game::SpawnPoint>::write(const game::SpawnPoint& v) {
    return Json{{"name", v.name}, {"at", vec(v.positionM)}, {"heading", roundedForFile(v.headingDegrees)}};
}

FieldError FieldCodec<game::RoadArea>::read(const Json& j, game::RoadArea& out, ReadContext& ctx) {
    if (auto e = needObject(j)) return e;
    READ("rect", out.rect);
    // Left out, this stays at -1, the mark of an area whose traffic runs every way.
    READ("along", out.alongHeadingDegrees);
    return std::nullopt;
}

// The -1 mark is written out like any other heading and survives the rounding unchanged.
Json FieldCodec<game::RoadArea>::write(const game::RoadArea& v) {
    return Json{{"rect", FieldCodec<game::GroundRect>::write(v.rect)}, {"along", roundedForFile(v.alongHeadingDegrees)}};
}

#undef READ

}  // namespace engine
