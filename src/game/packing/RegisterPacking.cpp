/*
 * Registers the three packing components, tying their fields and methods to names. The strings
 * must stay equal to whatever refers to them by name, such as the Invoke of ShowGrid in
 * Packing_Controller.
 */
#include "engine/scene/Registry.h"
#include "game/packing/Do_Move_Helper.h"
#include "game/packing/Packing_Controller.h"
#include "game/packing/Packing_SizeController.h"

void registerPackingComponents(cb::Registry& reg) {
    // Some of these lists are read in pairs by one index: boxes_SelectionUpper with
    // boxes_SelectionTray, and Ribbon_Selection with ribbonPosition. An entry added to one needs
    // its partner in the other, or the extra choice is refused. The three selection methods take
    // the choice number, counted from 1. currentStep is not registered, as the click handlers set
    // it; it stays at -1 until the first choice.
    reg.add<Packing_Controller>("Packing_Controller")
        .field("CakeObj", &Packing_Controller::CakeObj)
        .field("CakePosition", &Packing_Controller::CakePosition)
        .field("CakeScale", &Packing_Controller::CakeScale)
        .field("cakeBoxGrid", &Packing_Controller::cakeBoxGrid)
        .field("ribbonGrid", &Packing_Controller::ribbonGrid)
        .field("cardGrid", &Packing_Controller::cardGrid)
        .field("NextButton", &Packing_Controller::NextButton)
        .field("boxes_SelectionUpper", &Packing_Controller::boxes_SelectionUpper)
        .field("boxes_SelectionTray", &Packing_Controller::boxes_SelectionTray)
        .field("box", &Packing_Controller::box)
        .field("boxtray", &Packing_Controller::boxtray)
        .field("BoxObj", &Packing_Controller::BoxObj)
        .field("BoxFinalPosition", &Packing_Controller::BoxFinalPosition)
        .field("BoxFinalScale", &Packing_Controller::BoxFinalScale)
        .field("CakeFinalPosition", &Packing_Controller::CakeFinalPosition)
        .field("Ribbon", &Packing_Controller::Ribbon)
        .field("Ribbon_Selection", &Packing_Controller::Ribbon_Selection)
        .field("ribbonPosition", &Packing_Controller::ribbonPosition)
        .field("Cards", &Packing_Controller::Cards)
        .field("Cards_Selection", &Packing_Controller::Cards_Selection)
        .field("ButtonSound", &Packing_Controller::ButtonSound)
        .field("OnComplete", &Packing_Controller::OnComplete)
        .method("ShowGrid", &Packing_Controller::ShowGrid)
        .method("OnClickBoxSelection", &Packing_Controller::OnClickBoxSelection)
        .method("OnClickRibbonSelection", &Packing_Controller::OnClickRibbonSelection)
        .method("OnClickCardsSelection", &Packing_Controller::OnClickCardsSelection)
        .method("OnNextButtonClick", &Packing_Controller::OnNextButtonClick);
    // Start does the placing without being named here; OnCheckPlayParticle is the one method
    // offered by name, and it hides the sprinkles.
    reg.add<Packing_SizeController>("Packing_SizeController")
        .field("MainPbject", &Packing_SizeController::MainPbject)
        .field("ItemScale", &Packing_SizeController::ItemScale)
        .field("Main_ItemPos", &Packing_SizeController::Main_ItemPos)
        .field("SprinkleObject", &Packing_SizeController::SprinkleObject)
        .field("Sprinklescale", &Packing_SizeController::Sprinklescale)
        .field("AllItem", &Packing_SizeController::AllItem)
        .method("OnCheckPlayParticle", &Packing_SizeController::OnCheckPlayParticle);
    // No methods are listed, because all the work happens in Start. Changing these fields after
    // that does not alter the tween already running.
    reg.add<Do_Move_Helper>("Do_Move_Helper")
        .field("Delay", &Do_Move_Helper::Delay)
        .field("Item_Move", &Do_Move_Helper::Item_Move)
        .field("time", &Do_Move_Helper::time)
        .field("Ping_Pong", &Do_Move_Helper::Ping_Pong);
}
