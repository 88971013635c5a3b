// CustomizeNode: tabs, pages, equip, the paid random unlock and its roulette.
//
// Index: [lifecycle] [appear/close] [equip] [unlock] [layout]
#include "game/economy/customize_node.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/currency_store.h"
#include "game/economy/customize_btn.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/skin_dresser.h"
#include "game/economy/ui_currency_node.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/unlock_random_btn.h"
#include "game/ui/ui_scroll.h"

namespace game {

// Runs the skin screen: it shows one group of skins at a time in pages, equips owned skins and
// sells a random locked one. SetupScroll selects the group, and UpdateBtns redraws its buttons
// from the stored ownership and currentSkin. currentMark and currentPage say what is shown, and
// presses and purchases are resolved against them. A purchase is stored at once, and the roulette
// that follows is only a show that ends by equipping the skin. While roulette_.active is set,
// closing, changing tab, page changes and further purchases are refused.
HUSHRUN_REGISTER_TYPE(CustomizeNode)

void CustomizeNode::Describe(engine::ClassBuilder<CustomizeNode>& b) {
    b.Field("settings", &CustomizeNode::settings)
        .Field("mainRT", &CustomizeNode::mainRT)
        .Field("mainBGImg", &CustomizeNode::mainBGImg)
        .Field("marks", &CustomizeNode::marks)
        .Field("label", &CustomizeNode::label)
        .Field("scroll", &CustomizeNode::scroll)
        .Field("nodes", &CustomizeNode::nodes)
        .Field("touchBlockerGO", &CustomizeNode::touchBlockerGO)
        .Field("unlockRandomBtn", &CustomizeNode::unlockRandomBtn)
        .Field("rewardCurrencyBtn", &CustomizeNode::rewardCurrencyBtn)
        .Field("unlockParts", &CustomizeNode::unlockParts);
    b.Method("MarkPressed", &CustomizeNode::MarkPressed)
        .Method("Close", &CustomizeNode::Close)
        .Method("Appear", &CustomizeNode::Appear);
}

// ---- [lifecycle] ----

void CustomizeNode::Awake() {
    // The first screen to wake keeps the shared instance, and later ones do not replace it.
    if (!instance) instance = this;
    // Skin 0 of each group is its default look, equipped by default: owned from the start.
    for (int g = 0; g < SkinPrefs::GROUPS; ++g)
        if (g == 0 || Group(g)) engine::PlayerPrefs::SetInt(SkinPrefs::SkinKey(g, 0), 1);
    // GetCurrentSkin may have run Init already, if it was called before this object woke.
    if (!initted) Init();
    if (const CustomizeSettings* s = settings.Get()) bgColor = s->bgColor;
    // The kept colour is fully transparent, as it is the starting point of the fade in Appear. The
    // target alpha is read from the settings there.
    bgColor.a = 0;
}

void CustomizeNode::Init() {
    for (int g = 0; g < SkinPrefs::GROUPS; ++g)
        currentSkin[static_cast<size_t>(g)] = SkinPrefs::Equipped(g);
    if (RewardCurrencyBtn* r = rewardCurrencyBtn.Get()) r->BtnUpd();
    initted = true;
}

void CustomizeNode::Start() {
    SetupMarks();
}

void CustomizeNode::OnEnable() {
    // The listener handles are kept so that OnDisable can remove exactly these two. Without the
    // removal, a hidden screen would go on reacting to presses and page changes.
    btnListener_ = CustomizeScrollNode::CustomizeBtnPressed.AddListener(
        [this](int i) { CustomizeBtnPressed(i); });
    pageListener_ = UIScroll::UIScrollPageChanged.AddListener([this](int i) { PageChanged(i); });
    Appear();
}

void CustomizeNode::OnDisable() {
    CustomizeScrollNode::CustomizeBtnPressed.RemoveListener(btnListener_);
    UIScroll::UIScrollPageChanged.RemoveListener(pageListener_);
    // Leaving mid-roulette: the skin is paid for and owned; wear it now.
    if (roulette_.active) FinishRoulette();
}

// ---- [appear/close] ----

void CustomizeNode::SetPanelY(float y) {
    engine::RectTransform* rt = mainRT.Get();
    if (!rt) return;
    engine::Vector2 min = rt->anchorMin(), max = rt->anchorMax();
    rt->SetAnchorMin({min.x, y});
    rt->SetAnchorMax({max.x, y});
}

// Opens on group 0 whatever group was shown last, then slides the panel in and fades the
// background.
void CustomizeNode::Appear() {
    SetupScroll(0);
    if (engine::RectTransform* rt = mainRT.Get()) {
        // This also drops a closing slide still under way, whose completion would otherwise
        // deactivate the screen that is being shown again.
        engine::Tweens::Kill(rt);
        SetPanelY(HIDDEN_Y);
        engine::Tweens::To([rt] { return rt->anchorMax().y; }, [this](float y) { SetPanelY(y); },
                           SHOWN_Y, 0.6f, rt)
            .SetEase(engine::Ease::OutElastic, 1, 1)
            .SetUpdate(true);
    }
    if (engine::Image* bg = mainBGImg.Get()) {
        engine::Tweens::Kill(bg);
        bg->color = bgColor;
        float alpha = settings ? settings->bgColor.a : 0.6f;
        engine::UiTweens::Fade(bg, alpha, 0.6f).SetUpdate(true);
    }
}

void CustomizeNode::Close() {
    if (roulette_.active) return;  // the touch blocker is up; a code call waits for the end
    engine::GameObject* screen = gameObject();
    if (engine::RectTransform* rt = mainRT.Get()) {
        engine::Tweens::Kill(rt);
        // The completion callback goes through this reference, since the screen may be destroyed
        // before the slide ends.
        engine::Ref<engine::GameObject> self = screen;
        engine::Tweens::To([rt] { return rt->anchorMax().y; }, [this](float y) { SetPanelY(y); },
                           HIDDEN_Y, 0.3f, rt)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(true)
            .OnComplete([self] {
                if (engine::GameObject* go = self.Get()) go->SetActive(false);
            });
    } else {
        screen->SetActive(false);
    }
    if (engine::Image* bg = mainBGImg.Get()) {
        engine::Tweens::Kill(bg);
        engine::UiTweens::Fade(bg, 0, 0.3f).SetUpdate(true);
    }
}

void CustomizeNode::MarkPressed(int i) {
    if (roulette_.active || !Group(i)) return;
    SetupScroll(i);
}

// ---- [equip] ----

void CustomizeNode::RaiseChanged(int mark) {
    SkinChanged.Invoke(mark);
    SkinDresser::EquippedChanged.Invoke(mark);
}

// Handles a press on a button of the shown page. A press on the worn skin closes the screen, a
// locked skin is ignored, and another owned skin is stored, worn and announced.
void CustomizeNode::CustomizeBtnPressed(int btnIndex) {
    const CustomizeSkinsType* page = Page(currentMark, currentPage);
    if (!page || btnIndex < 0 || btnIndex >= static_cast<int>(page->skins.size())) return;
    const CustomizeSkin& skin = page->skins[static_cast<size_t>(btnIndex)];
    if (skin.prefsIndex == currentSkin[static_cast<size_t>(currentMark)]) {
        Close();
        return;
    }
    if (SkinPrefs::State(currentMark, skin.prefsIndex) == 0) return;  // locked
    // currentSkin must change before UpdateBtns, which compares against it to choose the equipped
    // background. Listeners are told last, when the stored value and the buttons already agree.
    currentSkin[static_cast<size_t>(currentMark)] = skin.prefsIndex;
    engine::PlayerPrefs::SetInt(SkinPrefs::CurrentKey(currentMark), skin.prefsIndex);
    UpdateBtns();
    RaiseChanged(currentMark);
}

// Marks a skin as owned and redraws, with no charge and no change to what is worn.
void CustomizeNode::Unlock(int mark, int id) {
    engine::PlayerPrefs::SetInt(SkinPrefs::SkinKey(mark, id), 1);
    UpdateBtns();
}

// Wears a skin of a given group, which need not be the one shown. Unlike a button press, it never
// closes the screen, even if the skin is already worn.
void CustomizeNode::Equip(int mark, int id) {
    if (mark < 0 || mark >= SkinPrefs::GROUPS) return;
    engine::PlayerPrefs::SetInt(SkinPrefs::CurrentKey(mark), id);
    currentSkin[static_cast<size_t>(mark)] = id;
    UpdateBtns();
    RaiseChanged(mark);
}

// Loads the equipped skins on first use, so it can be asked before Awake. The result is null
// without settings or for a group out of range.
const CustomizeSkin* CustomizeNode::GetCurrentSkin(int type) {
    if (!initted) Init();
    const CustomizeSettings* s = settings.Get();
    if (!s || type < 0 || type >= SkinPrefs::GROUPS) return nullptr;
    return s->FindSkin(type, currentSkin[static_cast<size_t>(type)]);
}

bool CustomizeNode::isSkinOpened(int mark, int index) const {
    return SkinPrefs::IsOwned(mark, index);
}

// ---- [unlock] ----

std::string CustomizeNode::CoinsKey() const {
    const UnlockRandomBtn* b = unlockRandomBtn.Get();
    const UICurrencyNode2* node = b ? b->currencyNode.Get() : nullptr;
    return node && !node->prefName.empty() ? node->prefName : CurrencyStore::COINS_KEY;
}

// Buys one random locked skin of the shown page. It returns false with nothing charged if a
// roulette is running, the cost is negative, the page has no locked skin or the balance is too
// low. True means the purchase is stored, not that the roulette has ended.
bool CustomizeNode::UnlockRandom(int cost) {
    if (roulette_.active || cost < 0) return false;
    const CustomizeSkinsType* page = Page(currentMark, currentPage);
    if (!page) return false;
    std::vector<int> buttons;  // button indexes of the locked skins, in button order
    for (int j = 0; j < static_cast<int>(page->skins.size()); ++j)
        if (SkinPrefs::State(currentMark, page->skins[static_cast<size_t>(j)].prefsIndex) == 0)
            buttons.push_back(j);
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return false;  // nothing left to unlock: nothing is charged
    const std::string coins = CoinsKey();
    const int balance = CurrencyStore::Read(coins);
    if (balance < cost) return false;

    // The draw: x pops through the locked buttons, landing on number x mod n. More than nine
    // locked skins would make (9 - n) n negative, so the pops are kept at zero or more.
    const int r = engine::Random::Range(0, n + 1);
    // The added part is a multiple of n, so it lengthens the show without changing the result,
    // which is r mod n. With n = 3 and r = 2, x is 2 + 18 = 20 and the index is 2. With n = 12 and
    // r = 5, x would be -31, so it falls back to 5.
    int x = r + (9 - n) * n;
    if (x < 0) x = r;
    const int index = x % n;
    const int prefsIndex =
        page->skins[static_cast<size_t>(buttons[static_cast<size_t>(index)])].prefsIndex;
    const std::string pageKey = SkinPrefs::PageCostKey(currentPage);
    // The charge, the ownership and the page's purchase count are stored in one call before the
    // show starts, so leaving early cannot cost the player the skin.
    engine::PlayerPrefs::SetInts({{coins, balance - cost},
                                  {SkinPrefs::SkinKey(currentMark, prefsIndex), 1},
                                  {pageKey, engine::PlayerPrefs::GetInt(pageKey, 0) + 1}});
    if (UnlockRandomBtn* b = unlockRandomBtn.Get())
        if (UICurrencyNode2* node = b->currencyNode.Get()) node->TextUpdate(false);
    UICurrencyNode::UICurrencyChanged.Invoke();

    // With a single locked skin there is nothing to choose between, so the roulette goes straight
    // to its end.
    lastPops = n <= 1 ? 0 : x;
    lastChoice = index;
    engine::Log::Info("Skins", "unlocked " + SkinPrefs::SkinKey(currentMark, prefsIndex) + " for " +
                                   std::to_string(cost) + " coins; roulette of " +
                                   std::to_string(lastPops) + " pops");
    // The group, page, skin and button are remembered here, so the end does not depend on what is
    // shown by then. This must be set before the coroutine starts, as RandomUnlock reads the page
    // and FinishRoulette returns at once when it is not active.
    roulette_ = {true, currentMark, currentPage, prefsIndex, buttons[static_cast<size_t>(index)]};
    if (engine::GameObject* blocker = touchBlockerGO.Get()) blocker->SetActive(true);
    UpdateUnlockBtn();
    // An inactive screen has no show to play, so the skin is equipped at once.
    if (gameObject()->activeInHierarchy())
        rouletteRoutine_ = StartCoroutine(RandomUnlock(std::move(buttons), lastPops));
    else
        FinishRoulette();
    return true;
}

engine::Coroutine CustomizeNode::RandomUnlock(std::vector<int> buttons, int pops) {
    const int n = static_cast<int>(buttons.size());
    const float t = static_cast<float>(n) * 0.005f;
    for (int i = 0; i < pops; ++i) {
        if (CustomizeScrollNode* node = PageNode(roulette_.page))
            node->ScaleBtn(buttons[static_cast<size_t>(i % n)]);
        co_await engine::WaitForSeconds(t * static_cast<float>(i + 1));
    }
    FinishRoulette();
}

// Ends the roulette once, whether the show ran out or the screen was disabled, and a second call
// does nothing.
void CustomizeNode::FinishRoulette() {
    if (!roulette_.active) return;
    Roulette done = roulette_;
    // The flag is cleared before the skin is equipped, because the press below may lead to Close,
    // which refuses to run while a roulette is active.
    roulette_.active = false;
    if (engine::GameObject* blocker = touchBlockerGO.Get()) blocker->SetActive(false);
    // The button index is valid only on the roulette's own page. If another group or page is
    // current, as after a new Appear, the skin is equipped by its id instead.
    if (done.mark == currentMark && done.page == currentPage) {
        if (CustomizeScrollNode* node = PageNode(done.page)) node->ScaleBtn(done.button);
        CustomizeBtnPressed(done.button);
    } else {
        Equip(done.mark, done.prefsIndex);
    }
}

// ---- [layout] ----

const CustomizeSkins* CustomizeNode::Group(int mark) const {
    const CustomizeSettings* s = settings.Get();
    // A group must exist in the settings and also lie below GROUPS, the range for which equipped
    // skins are loaded.
    if (!s || mark < 0 || mark >= static_cast<int>(s->customizeSkins.size()) ||
        mark >= SkinPrefs::GROUPS)
        return nullptr;
    return &s->customizeSkins[static_cast<size_t>(mark)];
}

const CustomizeSkinsType* CustomizeNode::Page(int mark, int page) const {
    const CustomizeSkins* g = Group(mark);
    if (!g || page < 0 || page >= static_cast<int>(g->types.size())) return nullptr;
    return &g->types[static_cast<size_t>(page)];
}

CustomizeScrollNode* CustomizeNode::PageNode(int page) const {
    if (page < 0 || page >= static_cast<int>(nodes.size())) return nullptr;
    return nodes[static_cast<size_t>(page)].Get();
}

// marks holds one bar per possible group count, so three groups use marks[2]. The result is null
// when there are no groups or no bar for that many.
CustomizeMark* CustomizeNode::ShownBar() const {
    const CustomizeSettings* s = settings.Get();
    int groups = s ? static_cast<int>(s->customizeSkins.size()) : 0;
    if (groups < 1 || groups > static_cast<int>(marks.size())) return nullptr;
    return marks[static_cast<size_t>(groups - 1)].Get();
}

void CustomizeNode::SetupMarks() {
    const CustomizeSettings* s = settings.Get();
    int groups = s ? static_cast<int>(s->customizeSkins.size()) : 0;
    for (int k = 0; k < static_cast<int>(marks.size()); ++k)
        if (CustomizeMark* bar = marks[static_cast<size_t>(k)].Get())
            bar->gameObject()->SetActive(k == groups - 1);
    CustomizeMark* bar = ShownBar();
    if (!bar) return;
    // A bar is found only when the settings list at least one group, so s cannot be null here.
    for (int i = 0; i < groups; ++i)
        bar->SetMarkText(i, s->customizeSkins[static_cast<size_t>(i)].name);
    bar->SetMarkActive(0, true);
}

void CustomizeNode::SetupScroll(int mark) {
    currentMark = mark;
    if (CustomizeMark* bar = ShownBar()) bar->SetMarkActive(mark, false);
    const CustomizeSkins* g = Group(mark);
    pagesCount = g ? static_cast<int>(g->types.size()) : 0;
    if (UIScroll* s = scroll.Get()) s->SetupScroll(pagesCount);
    // The page is reset before UpdateBtns, which moves it to the page of the worn skin if it finds
    // one. The scroll position and label come afterwards because they use that page: a skin worn
    // on page 2 opens the group there, and otherwise page 0 stays.
    currentPage = 0;
    UpdateBtns();
    if (UIScroll* s = scroll.Get()) s->SetPositionOnPage(currentPage);
    SetupLabel();
}

// Redraws the buttons of the current group and, as a side effect, sets currentPage and
// currentIndex to the worn skin's place.
void CustomizeNode::UpdateBtns() {
    const CustomizeSettings* s = settings.Get();
    const CustomizeSkins* g = Group(currentMark);
    if (s && g) {
        for (int i = 0; i < static_cast<int>(g->types.size()); ++i) {
            CustomizeScrollNode* node = PageNode(i);
            if (!node) continue;
            const auto& skins = g->types[static_cast<size_t>(i)].skins;
            // The loop runs over the button slots rather than the skins, so that spare slots get
            // hidden: nine slots with seven skins hide slots 7 and 8.
            for (int j = 0; j < static_cast<int>(node->btns.size()); ++j) {
                CustomizeBtn* btn = node->Btn(j);
                if (!btn) continue;
                btn->gameObject()->SetActive(j < static_cast<int>(skins.size()));
                if (j >= static_cast<int>(skins.size())) continue;
                const CustomizeSkin& skin = skins[static_cast<size_t>(j)];
                btn->SetIcon(skin.spr);
                int state = SkinPrefs::State(currentMark, skin.prefsIndex);
                if (state == 1 &&
                    skin.prefsIndex == currentSkin[static_cast<size_t>(currentMark)]) {
                    currentPage = i;
                    currentIndex = j;
                    node->SetupNodeBtn(j, s->activeBtnSpr, true);
                } else if (state == 1) {
                    node->SetupNodeBtn(j, s->unactiveBtnSpr, true);
                } else if (state == 0) {
                    node->SetupNodeBtn(j, s->lockedBtnSpr, false);
                }
            }
        }
    }
    // This comes after the loop, since the count of locked skins depends on the page the loop may
    // have chosen.
    UpdateUnlockBtn();
}

// Shows the unlock button only while the current page has a locked skin. A page that does not
// exist counts as none, so the button is hidden then too.
void CustomizeNode::UpdateUnlockBtn() {
    int locked = 0;
    if (const CustomizeSkinsType* page = Page(currentMark, currentPage))
        for (const CustomizeSkin& skin : page->skins)
            locked += SkinPrefs::State(currentMark, skin.prefsIndex) == 0;
    UnlockRandomBtn* b = unlockRandomBtn.Get();
    if (!b) return;
    b->gameObject()->SetActive(locked != 0);
    b->UpdateBtn();
}

void CustomizeNode::PageChanged(int i) {
    // Ignoring page changes here keeps currentPage on the roulette's page, where its button
    // indexes hold.
    if (roulette_.active) return;
    currentPage = i;
    SetupLabel();
    UpdateUnlockBtn();
}

void CustomizeNode::SetupLabel() {
    const CustomizeSkinsType* page = Page(currentMark, currentPage);
    CustomizeLebel* l = label.Get();
    if (!page || !l) return;
    const CustomizeSettings* s = settings.Get();
    size_t type = static_cast<size_t>(page->type);
    // The rarity number picks the label picture. If the settings have no sprite for it, the
    // caption is shown with an empty one.
    engine::SpriteRef spr =
        s && type < s->labelSprites.size() ? s->labelSprites[type] : engine::SpriteRef{};
    l->SetLabelText(CustomizeSkinsTypeName(page->type), spr);
}

}  // namespace game
