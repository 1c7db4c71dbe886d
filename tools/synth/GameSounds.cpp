/*
 * Pairs each sound's name with the function that synthesizes it; building the table renders
 * nothing, since the functions are stored uncalled.
 */
#include "Sounds.h"

namespace synth {

std::vector<SoundRecipe> gameSounds() {
    return {
        {"engine_hum", true, engineHum},         {"tyre_skid", true, tyreSkid},
        {"button_click", false, buttonClick},    {"panel_slide", false, panelSlide},
        {"rim_change", false, rimChange},        {"paint_spray", false, paintSpray},
        {"purchase_coins", false, purchaseCoins}, {"turn_signal", true, turnSignal},
        {"crash", false, crash},                 {"success_jingle", false, successJingle},
        {"fail_sting", false, failSting},        {"checkpoint_ping", false, checkpointPing},
    };
}

}  // namespace synth
