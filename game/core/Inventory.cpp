/*
 * Copies the level's item and coin records into class-wide arrays in Awake; GiveItem and Store
 * then take names from these arrays and change the counts in TarnelCore::Item. Both refuse an item
 * number outside that table before touching a count. Until Awake has run, the arrays hold default
 * records or those of an earlier level, and the messages draw on them.
 */
#include "game/core/Inventory.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace TarnelAssets {

namespace {
constexpr int kInventoryHintLine = 11;  // interface: where the inventory opens
constexpr int kNotEnoughLine = 9;       // interface: "not enough" before a currency name
constexpr int kHaveEnoughLine = 1;      // interface: the holding is already full

// Checks against the count table's own size, not against kItems, which bounds the catalogue.
bool IsItem(int id) {
  return id >= 0 && id < static_cast<int>(TarnelCore::Item.size());
}
}  // namespace

void AllObj::Reflect(TypeBuilder<AllObj>& t) {
  t.Field("Name", &AllObj::Name);
  t.Field("NameTextLine", &AllObj::NameTextLine);
  t.Field("ItemID", &AllObj::ItemID);
  t.Field("ActionTextLine", &AllObj::ActionTextLine);
  t.Field("ActionCall", &AllObj::ActionCall).flags = kFieldHandlerName;
  t.Field("ItemType", &AllObj::ItemType);
}
TARNEL_IMPLEMENT(AllObj, "TarnelAssets.AllObj")

void CoinProp::Reflect(TypeBuilder<CoinProp>& t) {
  t.Field("NameLine", &CoinProp::NameLine);
}
TARNEL_IMPLEMENT(CoinProp, "CoinProp")

void Inventory::Reflect(TypeBuilder<Inventory>& t) {
  t.Field("LoadCoinsAtStart", &Inventory::LoadCoinsAtStart);
  t.Field("AllItems", &Inventory::AllItems);
  t.Field("CoinProperties", &Inventory::CoinProperties);
  t.Static("AllItemsStatic", &Inventory::AllItemsStatic);
  t.Static("CoinPropertiesStatic", &Inventory::CoinPropertiesStatic);
  t.Static("LangID", &Inventory::LangID);
  t.Static("Count", &Inventory::Count);
  t.Function("GiveItem", +[](int id) { GiveItem(id, 1); });  // one of item ID
}
TARNEL_IMPLEMENT(Inventory, "Inventory")

void Inventory::Awake() {
  GameStat::InvState = 0;
  if (AllItems.size() > AllItemsStatic.size() || CoinProperties.size() > CoinPropertiesStatic.size())
    Debug::LogWarning("The catalogue holds more than 100 items or 10 coin kinds; the rest is left out");
  // Count serves as the index and is lowered inside the test: from 3 the body sees 2, 1, 0, and
  // the failing test leaves -1, hence the reset to 0 below.
  for (Count = static_cast<int>(std::min(AllItems.size(), AllItemsStatic.size())); Count-- > 0;)
    AllItemsStatic[Count] = AllItems[Count];
  for (Count = static_cast<int>(std::min(CoinProperties.size(), CoinPropertiesStatic.size())); Count-- > 0;)
    CoinPropertiesStatic[Count] = CoinProperties[Count];
  Count = 0;
  if (LoadCoinsAtStart) GameStat::LoadCoins();
}

void Inventory::GiveItem(int ID, int Qa) {
  if (!IsItem(ID)) {
    Debug::LogWarning("GiveItem: item " + std::to_string(ID) + " is outside the item table");
    return;
  }
  // Qa is added as it is, with no upper limit; the limit on a holding belongs to Store.
  TarnelCore::Item[ID] += Qa;
  GameStat::LastTakenItem = ID;  // a weapon just taken goes into the hands
  // The lowest matching record wins; with none the name of the last gift stays.
  for (size_t i = AllItemsStatic.size(); i-- > 0;)
    if (AllItemsStatic[i].ItemID == ID) LangID = AllItemsStatic[i].NameTextLine;
  std::string msg = "+" + std::to_string(Qa) + " " + Lang::Translate(LangID);
  // Keyboard builds also say where the inventory opens.
  if (GameStat::DetectedPlatform == Platform::Desktop || GameStat::DetectedPlatform == Platform::WebPlayer)
    if (const engine::KeyCode key = KeyBindings::KeyOf(KeyAction::Inventory, false); key != engine::KeyCode::None)
      msg += " \u2192 " + KeyBindings::HintName(key) + ": " + Lang::TranslateCons(kInventoryHintLine);
  GameStat::ShowMsg(msg);
}

void Inventory::Store(int Spend, int GetType, int HowMany, int Max) {
  // Done before any check, so a refused sale ends the conversation state too; with ConvState at 0,
  // InGameTime::Update no longer holds the time scale at 0.
  GameStat::MenState = MenuState::Playing;
  GameStat::ConvState = 0;
  if (!IsItem(GetType)) {
    Debug::LogWarning("Store: item " + std::to_string(GetType) + " is outside the item table");
    return;
  }
  // A reference into the table, so the payment below changes the count itself. Index 37 is used
  // directly: the table needs at least 38 entries.
  int& currency = TarnelCore::Item[kTraderCurrency];
  if (currency < Spend) {
    GameStat::ShowMsg(Lang::TranslateCons(kNotEnoughLine) + " " +
                      Lang::Translate(CoinPropertiesStatic[0].NameLine));
    return;
  }
  // The holding before the sale decides; at Max or above nothing is handed over and nothing is
  // paid.
  if (TarnelCore::Item[GetType] >= Max) {
    GameStat::ShowMsg(Lang::TranslateCons(kHaveEnoughLine));
    return;
  }
  // Reached only when every check has passed, so a refused sale changes neither the currency nor
  // the goods.
  currency -= Spend;
  TarnelCore::Item[GetType] += HowMany;
}

}  // namespace TarnelAssets
