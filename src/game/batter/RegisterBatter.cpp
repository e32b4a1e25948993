/*
 * Binds text names to the members and handlers of five batter station components, so that they can
 * be reached by name. Each chain starts with the component's name, then lists its fields, its
 * OnComplete event and the handlers meant to be called from outside. Start and Update are absent
 * because they are overrides reached through the base class, and running state such as flouring or
 * filling is not listed either.
 */
#include "engine/scene/Registry.h"
#include "game/batter/BatterMakePour.h"
#include "game/batter/EggController.h"
#include "game/batter/MixerWiskController.h"
#include "game/batter/StainerController.h"
#include "game/batter/SugarController.h"
#include "game/helpers/OnDown.h"

// The compiler cannot check the strings against the members, so a misspelt one still builds. Odd
// spellings such as ExiPos and CrackeSp match the members letter for letter.
void registerBatterComponents(cb::Registry& reg) {
    // The required entries are the pointers that Entry and EggWorking dereference without a test
    // of their own. EggSp and CrackeSp are tested before use, so they can be plain fields.
    // EggClick2 has no entry because EggWorking subscribes it to EggDown in code.
    reg.add<EggController>("EggController")
        .required("Egg", &EggController::Egg)
        .field("EggSp", &EggController::EggSp)
        .field("CrackeSp", &EggController::CrackeSp)
        .required("StartPos", &EggController::StartPos)
        .required("CrackPos", &EggController::CrackPos)
        .required("OpenPos", &EggController::OpenPos)
        .field("EggIndi", &EggController::EggIndi)
        .field("EggAnim", &EggController::EggAnim)
        .field("EggCol", &EggController::EggCol)
        .required("EggDown", &EggController::EggDown)
        .field("EggClick", &EggController::EggClick)
        .field("EggBreak", &EggController::EggBreak)
        .field("EnterSound", &EggController::EnterSound)
        .field("OnComplete", &EggController::OnComplete)
        .method("EggWork", &EggController::EggWork);

    // SugarBox and _SugarBox differ by one character: the first is the object that moves, the
    // second the collider that takes the tap. The four required entries are the same pointers that
    // moves() tests in SugarController.cpp, so keep the two lists in step.
    reg.add<SugarController>("SugarController")
        .required("SugarBox", &SugarController::SugarBox)
        .field("_SugarBox", &SugarController::_SugarBox)
        .required("SugarPos", &SugarController::SugarPos)
        .required("ExiPos", &SugarController::ExiPos)
        .required("BowlSugar", &SugarController::BowlSugar)
        .field("SugarPar", &SugarController::SugarPar)
        .field("Indi", &SugarController::Indi)
        .field("DropSound", &SugarController::DropSound)
        .field("EnterSound", &SugarController::EnterSound)
        .field("OnComplete", &SugarController::OnComplete)
        .method("OnSugarDown", &SugarController::OnSugarDown);

    // Press and release belong together: OnStainerDown starts an endless shake that runs until
    // OnStainerUp or onFalse kills it.
    reg.add<StainerController>("StainerController")
        .required("Stainer", &StainerController::Stainer)
        .required("StainerFlour", &StainerController::StainerFlour)
        .required("BowlFlour", &StainerController::BowlFlour)
        .required("destPos", &StainerController::destPos)
        .field("FlourPar", &StainerController::FlourPar)
        .field("StainerSound", &StainerController::StainerSound)
        .field("bar", &StainerController::bar)
        .field("fillBar", &StainerController::fillBar)
        .field("Indi", &StainerController::Indi)
        .field("OnComplete", &StainerController::OnComplete)
        .method("OnStainerDown", &StainerController::OnStainerDown)
        .method("OnStainerUp", &StainerController::OnStainerUp);

    // ToolName starts as Wisk and each OnBtnClick overwrites it. That handler takes the tool's
    // name as its argument and knows just the exact spellings Mixer and Wisk; other text moves no
    // tool but still enables the colliders.
    reg.add<MixerWiskController>("MixerWiskController")
        .field("ToolName", &MixerWiskController::ToolName)
        .required("Mixer", &MixerWiskController::Mixer)
        .required("Wisk", &MixerWiskController::Wisk)
        .field("Blender_Pos", &MixerWiskController::Blender_Pos)
        .field("Whisk_Pos", &MixerWiskController::Whisk_Pos)
        .field("MixerCol", &MixerWiskController::MixerCol)
        .field("WiskCol", &MixerWiskController::WiskCol)
        .field("MixerAnim", &MixerWiskController::MixerAnim)
        .field("MixerOnOfBtn", &MixerWiskController::MixerOnOfBtn)
        .field("OnBtn", &MixerWiskController::OnBtn)
        .field("OffBtn", &MixerWiskController::OffBtn)
        .field("GreenLight", &MixerWiskController::GreenLight)
        .required("BatterSp", &MixerWiskController::BatterSp)
        .field("Batter", &MixerWiskController::Batter)
        .field("Indi", &MixerWiskController::Indi)
        .required("ExitPos", &MixerWiskController::ExitPos)
        .field("itemToFalse", &MixerWiskController::itemToFalse)
        .required("Bowl", &MixerWiskController::Bowl)
        .field("Bar", &MixerWiskController::Bar)
        .field("fillbar", &MixerWiskController::fillbar)
        .field("WiskSound", &MixerWiskController::WiskSound)
        .field("MixerSound", &MixerWiskController::MixerSound)
        .field("OnComplete", &MixerWiskController::OnComplete)
        .method("OnBtnClick", &MixerWiskController::OnBtnClick)
        .method("OnToolDown", &MixerWiskController::OnToolDown)
        .method("OnToolUp", &MixerWiskController::OnToolUp)
        .method("Loopibration", &MixerWiskController::Loopibration);

    // SceneName goes through sceneField rather than field: it holds the name of the scene that
    // OnWork passes to HandOverTo.
    reg.add<BatterMakePour>("BatterMakePour")
        .field("MakeProcess", &BatterMakePour::MakeProcess)
        .required("Mold", &BatterMakePour::Mold)
        .required("Batter_InMold", &BatterMakePour::Batter_InMold)
        .required("Bowl", &BatterMakePour::Bowl)
        .field("BowlCol", &BatterMakePour::BowlCol)
        .required("Batter_InBowl", &BatterMakePour::Batter_InBowl)
        .required("BowlPos", &BatterMakePour::BowlPos)
        .required("ExitPos", &BatterMakePour::ExitPos)
        .field("PourPar", &BatterMakePour::PourPar)
        .field("PourSound", &BatterMakePour::PourSound)
        .field("EnterSound", &BatterMakePour::EnterSound)
        .sceneField("SceneName", &BatterMakePour::SceneName)
        .field("OnComplete", &BatterMakePour::OnComplete)
        .method("OnBowlClick", &BatterMakePour::OnBowlClick);
}
