#include "content/chapter1/Chapter1_Museum.h"

#include "framework/MireProfile.h"

namespace Mire {

namespace {
const wchar_t kJacobState[] = L"JACOB_STATE";
}

void Chapter1_Museum::SetJacobState6() { SetGameVarInt(kJacobState, 6); }

void Chapter1_Museum::SetJacobState7() { SetGameVarInt(kJacobState, 7); }

} // namespace Mire
