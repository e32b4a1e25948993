/*
 * Makes the strawberry stations' components known to the registry, giving each bound field, event
 * and method a string name beside its member pointer. Members that the components work out while
 * running are left out. The strings are independent of the C++ identifiers: renaming a member does
 * not change its string, while changing a string breaks whatever still refers to the old one.
 */
#include "engine/scene/Registry.h"
#include "game/strawberry/BlenderController.h"
#include "game/strawberry/CutController.h"
#include "game/strawberry/EdgeCol.h"
#include "game/strawberry/KnifeHandler.h"
#include "game/strawberry/StrawDecor.h"

void registerStrawberryComponents(cb::Registry& reg) {
    // Parts, Counter and tempStawberrieChild are not listed because the controller fills them as
    // it goes. OnKnife_Comp is the one method offered by name, so that the knife's OnComplete can
    // be bound to it. Without a knife the station would halt at its first strawberry, since
    // nothing else moves it on.
    reg.add<CutController>("CutController")
        .field("StarwberryPos", &CutController::StarwberryPos)
        .field("KnifePos", &CutController::KnifePos)
        .field("Strawberries", &CutController::Strawberries)
        .required("Knife", &CutController::Knife)
        .required("CuttingTray", &CutController::CuttingTray)
        .field("EnterSound", &CutController::EnterSound)
        .field("OnComplete", &CutController::OnComplete)
        .method("OnKnife_Comp", &CutController::OnKnife_Comp);

    // StartVal is left out because Arm reads it afresh from the transform each time the knife is
    // enabled. No method is listed either: the knife is driven through its OnEnable and
    // OnPointerDown overrides.
    reg.add<KnifeHandler>("KnifeHandler")
        .field("Indi", &KnifeHandler::Indi)
        .field("Y_Val", &KnifeHandler::Y_Val)
        .field("_col", &KnifeHandler::_col)
        .field("OnComplete", &KnifeHandler::OnComplete)
        .field("KnifeSound", &KnifeHandler::KnifeSound);

    // Entry sets _cam, delay, counter and Generator itself, so they are not offered here; a delay
    // given from outside would be overwritten with 0.21. StrawInst returns early without
    // StrawberryPrefab or StrawParent, so the count could never reach ten and the station would
    // not advance. The fields not marked required are tested for null or passed to helpers where
    // they are used.
    reg.add<BlenderController>("BlenderController")
        .required("StrawberryPrefab", &BlenderController::StrawberryPrefab)
        .field("HandIndi", &BlenderController::HandIndi)
        .required("StrawParent", &BlenderController::StrawParent)
        .field("Bar", &BlenderController::Bar)
        .field("HandIndi2", &BlenderController::HandIndi2)
        .field("FillBar", &BlenderController::FillBar)
        .field("CreamBox", &BlenderController::CreamBox)
        .field("BoxPos", &BlenderController::BoxPos)
        .field("MilkJar", &BlenderController::MilkJar)
        .field("Cap", &BlenderController::Cap)
        .required("Blender", &BlenderController::Blender)
        .field("_MilkJar", &BlenderController::_MilkJar)
        .field("CreamPar", &BlenderController::CreamPar)
        .field("BlenderBtn", &BlenderController::BlenderBtn)
        .field("MilkJarSp", &BlenderController::MilkJarSp)
        .field("ShakeColor", &BlenderController::ShakeColor)
        .field("FinalSp", &BlenderController::FinalSp)
        .field("OffBtn", &BlenderController::OffBtn)
        .field("OffSp", &BlenderController::OffSp)
        .field("OnSp", &BlenderController::OnSp)
        .field("EnterSound", &BlenderController::EnterSound)
        .field("BlenderSound", &BlenderController::BlenderSound)
        .field("CreamSound", &BlenderController::CreamSound)
        .field("OnComplete", &BlenderController::OnComplete)
        .method("BlenderBtn_Click", &BlenderController::BlenderBtn_Click);

    // Only the event is bound; the name it compares against is a constant in the class.
    reg.add<EdgeCol>("EdgeCol").field("OnMiss", &EdgeCol::OnMiss);

    // Spellings such as "SpreadinsCreams" and "ToppinsNext" match their members as written.
    // Correcting one in the string alone would break any binding that uses it.
    reg.add<StrawDecor>("StrawDecor")
        .required("Plate", &StrawDecor::Plate)
        .field("SpreadinsCreams", &StrawDecor::SpreadinsCreams)
        .field("CreamBar", &StrawDecor::CreamBar)
        .field("SprinklesPanel", &StrawDecor::SprinklesPanel)
        .field("SprinkleBar", &StrawDecor::SprinkleBar)
        .field("SprinklesPar", &StrawDecor::SprinklesPar)
        .field("CakeSprinkles", &StrawDecor::CakeSprinkles)
        .field("ToppingCanvas", &StrawDecor::ToppingCanvas)
        .field("Toppings", &StrawDecor::Toppings)
        .field("ToppingsBar", &StrawDecor::ToppingsBar)
        .field("BottomPanel", &StrawDecor::BottomPanel)
        .field("BottomCreams", &StrawDecor::BottomCreams)
        .field("BottomBar", &StrawDecor::BottomBar)
        .required("PackingScene", &StrawDecor::PackingScene)
        .field("enterSound", &StrawDecor::enterSound)
        .field("BtnClickSound", &StrawDecor::BtnClickSound)
        .field("IngreSound", &StrawDecor::IngreSound)
        .field("FinalSound", &StrawDecor::FinalSound)
        .field("CreamSound", &StrawDecor::CreamSound)
        .field("ConfettiPar", &StrawDecor::ConfettiPar)
        .field("HomeBtn", &StrawDecor::HomeBtn)
        .field("RetryBtn", &StrawDecor::RetryBtn)
        .field("NextBtn", &StrawDecor::NextBtn)
        .method("CreamClick", &StrawDecor::CreamClick)
        .method("CreamNext", &StrawDecor::CreamNext)
        .method("SprinklesClick", &StrawDecor::SprinklesClick)
        .method("SprinklesNext", &StrawDecor::SprinklesNext)
        .method("ToppingsClick", &StrawDecor::ToppingsClick)
        .method("ToppinsNext", &StrawDecor::ToppinsNext)
        .method("BottomCream_Click", &StrawDecor::BottomCream_Click)
        .method("BottomDecorNext", &StrawDecor::BottomDecorNext)
        .method("CompleteScene", &StrawDecor::CompleteScene)
        .method("Next_Click", &StrawDecor::Next_Click)
        .method("Retry_Click", &StrawDecor::Retry_Click);
}
