#pragma once
// The level's item catalogue: names and use actions of the item numbers, copied into class-wide tables
// the inventory screen reads; gifts of items with their message line; trader purchases.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace TarnelAssets {

// One catalogue record.
struct AllObj {
  TARNEL_RECORD(AllObj)
  std::string Name;         // the designer's label
  int NameTextLine = -1;    // story line of the name; -1: not listed
  int ItemID = -1;          // index into TarnelCore::Item
  int ActionTextLine = -1;  // story line of the use button; -1: no use
  std::string ActionCall;   // handler sent to "Script" when the item is used
  int ItemType = 0;         // the inventory tab that lists it
};

// One coin kind; entry 0 names the trader currency (item 37).
struct CoinProp {
  TARNEL_RECORD(CoinProp)
  int NameLine = -1;
};

class Inventory : public engine::Component {
  TARNEL_COMPONENT(Inventory, engine::Component)

 public:
  static constexpr int kItems = 100;
  static constexpr int kCoins = 10;
  static constexpr int kTraderCurrency = 37;

  bool LoadCoinsAtStart = false;
  std::vector<AllObj> AllItems = std::vector<AllObj>(kItems);
  std::vector<CoinProp> CoinProperties = std::vector<CoinProp>(kCoins);

  // Survive level loads; each level overwrites the entries its own lists cover.
  static inline std::array<AllObj, kItems> AllItemsStatic{};
  static inline std::array<CoinProp, kCoins> CoinPropertiesStatic{};
  static inline int LangID = 0;  // name line of the item given last
  static inline int Count = 0;

  // The player gets Qa of item ID, with "+Qa name" on the message line; it becomes the last taken item.
  static void GiveItem(int ID, int Qa);
  // A trader sale: HowMany of GetType for Spend of the trader currency, up to a holding of Max.
  static void Store(int Spend, int GetType, int HowMany, int Max);

  void Awake() override;
};

}  // namespace TarnelAssets
