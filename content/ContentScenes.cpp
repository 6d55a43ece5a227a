// One line per coded scene class, sorted by scene id.
#include "content/ContentScenes.h"

#include "content/Chapter1_CompartmentHO.h"
#include "content/Chapter1_MuseumLaboratoryHO.h"
#include "content/Chapter1_MuseumstoreroomHO.h"
#include "content/Chapter2_PharmacyHO.h"
#include "content/Chapter3_EntomologistHouseHO.h"
#include "scenes/SceneRegistry.h"

namespace Mire {

namespace {

template <class Scene> HoGameScene *Make(QuibApp *app, const std::string &parentId) {
    return new Scene(app, parentId);
}

} // namespace

void RegisterContentScenes() {
    RegisterSceneClass("CH1-Compartment-ho", Make<Chapter1_CompartmentHO>);
    RegisterSceneClass("CH1-Museum-Laboratory-HO", Make<Chapter1_MuseumLaboratoryHO>);
    RegisterSceneClass("CH1-Museumstoreroom-ho", Make<Chapter1_MuseumstoreroomHO>);
    RegisterSceneClass("CH2-Pharmacy-HOdouble", Make<Chapter2_PharmacyHO>);
    RegisterSceneClass("CH3-EntomologistHouse-HOdouble", Make<Chapter3_EntomologistHouseHO>);
}

} // namespace Mire
