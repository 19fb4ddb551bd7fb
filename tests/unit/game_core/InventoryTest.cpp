/*
 * Tests the static item tables and the ways they change: a level's catalogue waking up, gifts with
 * their message line, and sales by a trader. Catalogue fills the static table through a
 * component's Awake, and the static calls then take names from that table and change the counts in
 * TarnelCore::Item. Both tables are cleared before each test because they outlive a scene.
 * Expected messages hold texts such as S120, which carry the number of the line looked up. The
 * last test loads the shipped item prefab instead of a made-up list.
 */
#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "game/core/Inventory.h"
#include "game/core/KeyBindings.h"
#include "tests/unit/game_core/SaveFixture.h"

using namespace engine;
using TarnelAssets::AllObj;
using TarnelAssets::Inventory;

namespace {

class InventoryTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Inventory::AllItemsStatic.fill(AllObj{});
    Inventory::LangID = 0;
    TarnelCore::Item.fill(0);
  }
  // Awake runs during the activation, so the static table is filled when this returns and callers
  // need no frame.
  static Inventory* Catalogue(std::vector<AllObj> items) {
    GameObject* go = GameObject::Create("Catalogue");
    go->SetActive(false);  // fields first, as scene data does, then Awake
    auto* inv = go->AddComponent<Inventory>();
    inv->AllItems = std::move(items);
    go->SetActive(true);
    return inv;
  }
  static AllObj Item(int id, int line) {
    AllObj o;
    o.ItemID = id;
    o.NameTextLine = line;
    return o;
  }
};

// Entries are replaced by position, not by ItemID: the second list has one record, so only slot 0
// changes and slots 1 and 2 keep items 2 and 3.
TEST_F(InventoryTest, EachLevelOverwritesOnlyTheEntriesItsListCovers) {
  Catalogue({Item(1, 101), Item(2, 102), Item(3, 103)});
  GameStat::InvState = 1;
  Catalogue({Item(7, 107)});
  EXPECT_EQ(GameStat::InvState, 0) << "the inventory starts closed";
  EXPECT_EQ(Inventory::AllItemsStatic[0].ItemID, 7);
  EXPECT_EQ(Inventory::AllItemsStatic[1].ItemID, 2) << "kept from the earlier level";
  EXPECT_EQ(Inventory::AllItemsStatic[2].NameTextLine, 103);
}

TEST_F(InventoryTest, AtCreationTheCoinsCanBeLoaded) {
  GameStat::CoinsTotal.fill(0);
  GameStat::CoinsTotal[1] = 12;
  GameStat::SaveCoins();
  // Wiping the coins after saving them means that the 12 can come back only by loading.
  GameStat::CoinsTotal.fill(0);
  GameObject* go = GameObject::Create("Catalogue");
  go->SetActive(false);
  go->AddComponent<Inventory>()->LoadCoinsAtStart = true;
  go->SetActive(true);
  EXPECT_EQ(GameStat::CoinsTotal[1], 12);
}

TEST_F(InventoryTest, GiftsNameTheItemAndKeyboardBuildsSayWhereTheInventoryIs) {
  Catalogue({Item(8, 120), Item(4, 130), Item(8, 999)});
  struct Case {
    int platform, id, count;
    const char* message;
  };
  // The order matters: item 55 has no record and shows S130 only because the case before it named
  // item 4.
  const Case cases[] = {
      {Platform::Android, 8, 2, "+2 S120"},  // the lowest matching record names it
      {Platform::Touch, 4, 1, "+1 S130"},
      {Platform::Desktop, 8, 1, "+1 S120 \u2192 I: I11"},
      {Platform::WebPlayer, 4, 3, "+3 S130 \u2192 I: I11"},
      {Platform::Android, 55, 1, "+1 S130"},  // no record: the last name is reused
  };
  // The hint names the inventory's own key, the pad's button left out.
  const std::vector<KeyCode> keys = KeyBindings::Keys(KeyAction::Inventory);
  // The pad button stands first, so the hint must skip it and then name I, the first keyboard key,
  // and not Tab.
  KeyBindings::Rebind(KeyAction::Inventory, {KeyCode::PadY, KeyCode::I, KeyCode::Tab});
  for (const Case& c : cases) {
    GameStat::DetectedPlatform = c.platform;
    const int before = TarnelCore::Item[c.id];
    Inventory::GiveItem(c.id, c.count);
    EXPECT_EQ(GameStat::MessageLineText, c.message);
    EXPECT_EQ(TarnelCore::Item[c.id], before + c.count);
    EXPECT_EQ(GameStat::MessageTimer, 10);
    EXPECT_EQ(GameStat::LastTakenItem, c.id) << "the weapons look for what was taken last";
  }
  // Cleared so that a message from the refused call would show. The last taken item must also
  // still be 55 from the final case.
  GameStat::MessageLineText.clear();
  Inventory::GiveItem(100, 1);
  EXPECT_EQ(GameStat::MessageLineText, "") << "an item outside the table is refused";
  EXPECT_EQ(GameStat::LastTakenItem, 55);
  // With no key of the keyboard bound there is nothing to name.
  KeyBindings::Rebind(KeyAction::Inventory, {KeyCode::PadY});
  GameStat::DetectedPlatform = Platform::Desktop;
  Inventory::GiveItem(8, 1);
  EXPECT_EQ(GameStat::MessageLineText, "+1 S120");
  // Key bindings are shared state, so the ones saved above are put back for later tests.
  KeyBindings::Rebind(KeyAction::Inventory, keys);
}

// Store(5, 4, 1, 3) asks 5 of the currency, item 37, for 1 of item 4, with at most 3 held. With 10
// and 2 the sale leaves 10 - 5 = 5 and 2 + 1 = 3. The first case can afford the price, so its
// refusal comes from the limit alone. Refused sales close the trade just as completed ones do.
TEST_F(InventoryTest, TraderSalesAtTheirLimits) {
  Inventory::CoinPropertiesStatic[0].NameLine = 1015;
  struct Case {
    int currency, held;
    const char* message;
    int currencyAfter, heldAfter;
  };
  const Case cases[] = {
      {10, 3, "I1", 10, 3},      // holding full: nothing spent
      {10, 2, "", 5, 3},         // bought
      {5, 0, "", 0, 1},          // exactly enough
      {4, 0, "I9 S1015", 4, 0},  // not enough of the trader currency
  };
  for (const Case& c : cases) {
    TarnelCore::Item[37] = c.currency;
    TarnelCore::Item[4] = c.held;
    GameStat::MenState = 4;
    GameStat::ConvState = 2;
    GameStat::MessageLineText.clear();
    Inventory::Store(5, 4, 1, 3);
    EXPECT_EQ(GameStat::MessageLineText, c.message) << c.currency << "/" << c.held;
    EXPECT_EQ(TarnelCore::Item[37], c.currencyAfter);
    EXPECT_EQ(TarnelCore::Item[4], c.heldAfter);
    EXPECT_EQ(GameStat::MenState, 0) << "the trade closes";
    EXPECT_EQ(GameStat::ConvState, 0);
  }
}

TEST_F(InventoryTest, TheGamesCatalogueLoadsAsAPrefab) {
  const std::string oldData = Application::dataPath;
  // A scratch data folder with one scene that holds just the shipped prefab, so the catalogue is
  // loaded by the real scene path without any other level data.
  const auto data = dir / "data";
  std::filesystem::create_directories(data / "scenes");
  std::filesystem::create_directories(data / "prefabs");
  std::filesystem::copy_file(std::string(TARNEL_DATA_DIR) + "/prefabs/ItemCatalogue.json",
                             data / "prefabs" / "ItemCatalogue.json");
  Write("data/scenes/Shop.json", R"({"objects": [{"prefab": "ItemCatalogue"}]})");
  Application::dataPath = data.string();
  ASSERT_TRUE(Engine::LoadScene("Shop"));
  Application::dataPath = oldData;

  // Returns the first record with this number, or null; hence the ASSERT before each result is
  // dereferenced in the loop.
  auto byId = [](int id) -> const AllObj* {
    for (const AllObj& o : Inventory::AllItemsStatic)
      if (o.ItemID == id) return &o;
    return nullptr;
  };
  // The items the code itself names are all there, and the two the inventory can use say how.
  for (int id : {4, 8, 9, 14, 17, 18, 19, 27, 28, 33, 34, 37, 39, 40, 41, 42}) {
    ASSERT_NE(byId(id), nullptr) << "item " << id;
    EXPECT_GE(byId(id)->NameTextLine, 0) << "item " << id;
  }
  EXPECT_EQ(byId(4)->ActionCall, "DrinkWater");
  EXPECT_EQ(byId(8)->ActionCall, "EatFood");
  // Store spends item 37 but takes the currency's name from the coin table, so the two names have
  // to agree.
  EXPECT_EQ(Inventory::CoinPropertiesStatic[0].NameLine, byId(37)->NameTextLine) << "the trader currency";
}

}  // namespace
