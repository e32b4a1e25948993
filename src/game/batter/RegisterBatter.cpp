#include "engine/scene/Registry.h"
#include "game/batter/BatterMakePour.h"
#include "game/batter/EggController.h"
#include "game/batter/MixerWiskController.h"
#include "game/batter/StainerController.h"
#include "game/batter/SugarController.h"
#include "game/helpers/OnDown.h"

void registerBatterComponents(cb::Registry& reg) {
    reg.add<EggController>("EggController")
        .field("Egg", &EggController::Egg)
        .field("EggSp", &EggController::EggSp)
        .field("CrackeSp", &EggController::CrackeSp)
        .field("StartPos", &EggController::StartPos)
        .field("CrackPos", &EggController::CrackPos)
        .field("OpenPos", &EggController::OpenPos)
        .field("EggIndi", &EggController::EggIndi)
        .field("EggAnim", &EggController::EggAnim)
        .field("EggCol", &EggController::EggCol)
        .field("EggDown", &EggController::EggDown)
        .field("EggClick", &EggController::EggClick)
        .field("EggBreak", &EggController::EggBreak)
        .field("EnterSound", &EggController::EnterSound)
        .field("OnComplete", &EggController::OnComplete)
        .method("EggWork", &EggController::EggWork);

    reg.add<SugarController>("SugarController")
        .field("SugarBox", &SugarController::SugarBox)
        .field("_SugarBox", &SugarController::_SugarBox)
        .field("SugarPos", &SugarController::SugarPos)
        .field("ExiPos", &SugarController::ExiPos)
        .field("BowlSugar", &SugarController::BowlSugar)
        .field("SugarPar", &SugarController::SugarPar)
        .field("Indi", &SugarController::Indi)
        .field("DropSound", &SugarController::DropSound)
        .field("EnterSound", &SugarController::EnterSound)
        .field("OnComplete", &SugarController::OnComplete)
        .method("OnSugarDown", &SugarController::OnSugarDown);

    reg.add<StainerController>("StainerController")
        .field("Stainer", &StainerController::Stainer)
        .field("StainerFlour", &StainerController::StainerFlour)
        .field("BowlFlour", &StainerController::BowlFlour)
        .field("destPos", &StainerController::destPos)
        .field("FlourPar", &StainerController::FlourPar)
        .field("StainerSound", &StainerController::StainerSound)
        .field("bar", &StainerController::bar)
        .field("fillBar", &StainerController::fillBar)
        .field("Indi", &StainerController::Indi)
        .field("OnComplete", &StainerController::OnComplete)
        .method("OnStainerDown", &StainerController::OnStainerDown)
        .method("OnStainerUp", &StainerController::OnStainerUp);

    reg.add<MixerWiskController>("MixerWiskController")
        .field("ToolName", &MixerWiskController::ToolName)
        .field("Mixer", &MixerWiskController::Mixer)
        .field("Wisk", &MixerWiskController::Wisk)
        .field("Blender_Pos", &MixerWiskController::Blender_Pos)
        .field("Whisk_Pos", &MixerWiskController::Whisk_Pos)
        .field("MixerCol", &MixerWiskController::MixerCol)
        .field("WiskCol", &MixerWiskController::WiskCol)
        .field("MixerAnim", &MixerWiskController::MixerAnim)
        .field("MixerOnOfBtn", &MixerWiskController::MixerOnOfBtn)
        .field("OnBtn", &MixerWiskController::OnBtn)
        .field("OffBtn", &MixerWiskController::OffBtn)
        .field("GreenLight", &MixerWiskController::GreenLight)
        .field("BatterSp", &MixerWiskController::BatterSp)
        .field("Batter", &MixerWiskController::Batter)
        .field("Indi", &MixerWiskController::Indi)
        .field("ExitPos", &MixerWiskController::ExitPos)
        .field("itemToFalse", &MixerWiskController::itemToFalse)
        .field("Bowl", &MixerWiskController::Bowl)
        .field("Bar", &MixerWiskController::Bar)
        .field("fillbar", &MixerWiskController::fillbar)
        .field("WiskSound", &MixerWiskController::WiskSound)
        .field("MixerSound", &MixerWiskController::MixerSound)
        .field("OnComplete", &MixerWiskController::OnComplete)
        .method("OnBtnClick", &MixerWiskController::OnBtnClick)
        .method("OnToolDown", &MixerWiskController::OnToolDown)
        .method("OnToolUp", &MixerWiskController::OnToolUp)
        .method("Loopibration", &MixerWiskController::Loopibration);

    reg.add<BatterMakePour>("BatterMakePour")
        .field("MakeProcess", &BatterMakePour::MakeProcess)
        .field("Mold", &BatterMakePour::Mold)
        .field("Batter_InMold", &BatterMakePour::Batter_InMold)
        .field("Bowl", &BatterMakePour::Bowl)
        .field("BowlCol", &BatterMakePour::BowlCol)
        .field("Batter_InBowl", &BatterMakePour::Batter_InBowl)
        .field("BowlPos", &BatterMakePour::BowlPos)
        .field("ExitPos", &BatterMakePour::ExitPos)
        .field("PourPar", &BatterMakePour::PourPar)
        .field("PourSound", &BatterMakePour::PourSound)
        .field("EnterSound", &BatterMakePour::EnterSound)
        .field("SceneName", &BatterMakePour::SceneName)
        .field("OnComplete", &BatterMakePour::OnComplete)
        .method("OnBowlClick", &BatterMakePour::OnBowlClick);
}
