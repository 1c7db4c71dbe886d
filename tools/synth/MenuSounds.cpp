// Garage and menu sounds: short, bright and dry, so repeated presses never smear.

#include "Sounds.h"

namespace synth {

// A soft plastic tick: a noise transient and a quickly damped 2.4 kHz body.
Buffer buttonClick() {
    Buffer out = silence(0.06);
    Noise random(31);
    Biquad body(Biquad::Kind::Bandpass, 2400.0, 6.0);
    Biquad low(Biquad::Kind::Bandpass, 900.0, 4.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double excite = random.white() * strike(t, 0.0004, 0.006);
        out[i] = 3.0 * body.process(excite) + 1.5 * low.process(excite) + 0.3 * excite;
    }
    finish(out, {.peakDbfs = -6.0, .highpassHz = 200.0, .fadeSeconds = 0.002});
    return out;
}

// A panel gliding across: air whose brightness follows the panel's speed.
Buffer panelSlide() {
    Buffer out = silence(0.42);
    Noise random(37);
    Biquad band(Biquad::Kind::Bandpass, 500.0, 1.4);
    Biquad band2(Biquad::Kind::Bandpass, 700.0, 2.5);
    const double length = timeOf(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double x = t / length;
        const double speed = std::sin(std::numbers::pi * std::pow(x, 0.7));  // fast early, easing out
        band.set(450.0 + 2600.0 * speed, 1.4);
        band2.set(700.0 + 1800.0 * speed, 2.5);
        const double w = random.white();
        out[i] = (band.process(w) + 0.6 * band2.process(w)) * speed * speed;
    }
    finish(out, {.peakDbfs = -8.0, .highpassHz = 150.0, .fadeSeconds = 0.01});
    return out;
}

// A wheel rim swapped on the showroom car: a ratchet of three clacks, then a metal ring.
Buffer rimChange() {
    Buffer out = silence(0.55);
    // Each clack: a snap of noise through the part's resonance, with a faint ring under it.
    Noise snaps(40);
    const std::vector<Partial> clack = {{1.0, 1.0, 0.03}, {2.31, 0.6, 0.02}, {3.9, 0.35, 0.012}};
    const double clackStarts[] = {0.000, 0.055, 0.110};
    const double clackHz[] = {1500.0, 1650.0, 1800.0};
    for (int c = 0; c < 3; ++c) {
        addGrain(out, clackStarts[c], clackHz[c] * 1.2, 6.0, 0.02, 0.9, snaps);
        addGrain(out, clackStarts[c], clackHz[c] * 3.1, 3.0, 0.008, 0.5, snaps);
        addBell(out, clackStarts[c], clackHz[c], clack, 0.18);
    }
    // The rim settling: a steel ring with a long, quiet tail.
    const std::vector<Partial> ring = {{1.0, 1.0, 0.35}, {2.76, 0.5, 0.22}, {5.40, 0.25, 0.12}, {8.93, 0.12, 0.07}};
    addBell(out, 0.16, 640.0, ring, 0.5);
    Noise random(41);
    Biquad thump(Biquad::Kind::Lowpass, 220.0, 1.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i) - 0.16;
        out[i] += 1.6 * thump.process(random.white() * strike(t, 0.001, 0.05));
    }
    finish(out, {.peakDbfs = -4.0, .highpassHz = 80.0});
    return out;
}

// An aerosol can: a rattle of the ball, then a hiss with a slight flutter of the nozzle.
Buffer paintSpray() {
    Buffer out = silence(0.9);
    Noise random(43);
    Biquad hiss(Biquad::Kind::Highpass, 3200.0, 0.7);
    Biquad air(Biquad::Kind::Bandpass, 6500.0, 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double flutter = 1.0 + 0.12 * std::sin(kTau * 13.0 * t) + 0.06 * std::sin(kTau * 29.0 * t);
        const double w = random.white();
        out[i] = (0.7 * hiss.process(w) + 0.9 * air.process(w)) * gate(t - 0.08, 0.035, 0.6, 0.15) * flutter;
    }
    const std::vector<Partial> rattle = {{1.0, 1.0, 0.02}, {1.53, 0.7, 0.015}, {2.87, 0.4, 0.01}};
    addBell(out, 0.0, 2300.0, rattle, 0.35);
    addBell(out, 0.035, 2150.0, rattle, 0.3);
    finish(out, {.peakDbfs = -6.0, .highpassHz = 400.0, .fadeSeconds = 0.01});
    return out;
}

// Coins into the till: a handful of small bright chimes, then a bell on top.
Buffer purchaseCoins() {
    Buffer out = silence(0.9);
    Noise random(47);
    const std::vector<Partial> coin = {{1.0, 1.0, 0.25}, {2.41, 0.55, 0.16}, {3.86, 0.3, 0.1}, {5.99, 0.12, 0.06}};
    const double starts[] = {0.0, 0.045, 0.085, 0.14, 0.19};
    for (double s : starts) addBell(out, s, random.uniform(2300.0, 3400.0), coin, 0.22);
    const std::vector<Partial> bell = {{1.0, 1.0, 0.6}, {2.0, 0.4, 0.45}, {3.0, 0.22, 0.3}, {4.2, 0.1, 0.2}};
    addBell(out, 0.23, 1318.5, bell, 0.35);  // E6
    addBell(out, 0.23, 1975.5, bell, 0.25);  // B6
    finish(out, {.peakDbfs = -3.0, .highpassHz = 150.0, .fadeSeconds = 0.02});
    return out;
}

}  // namespace synth
