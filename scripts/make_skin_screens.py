# Writes prefabs/skin_screen.json, prefabs/chest_room.json and scenes/skins.json (the two screens
# over a small stage). The level template instances the same two prefabs. Edit this script, not
# the JSON, and run it from anywhere.
import os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content') + '/'
import json
objs = []
def c(o): return json.dumps(o, separators=(", ", ": "))
def obj(id, name, parent=None, layer="UI", comps=None, active=True, transform=None, tag=None):
    d = {"id": id, "name": name}
    if tag: d["tag"] = tag
    if layer: d["layer"] = layer
    if not active: d["active"] = False
    if parent: d["parent"] = parent
    if transform: d["transform"] = transform
    d["components"] = comps or []
    objs.append(d); return id
def rt(amin=(0.5,0.5), amax=None, pos=(0,0), size=(100,100), pivot=None, rot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}
def img(sprite=None, color="#FFFFFF", ray=False, enabled=True):
    f = {"color": color, "raycastTarget": ray}
    if sprite: f["sprite"] = sprite
    if not enabled: f["enabled"] = False
    return {"type": "Image", "fields": f}
def text(t, size, color="#FFFFFF", outline="#1E2235", width=5, align="MiddleCenter", shadow=True):
    f = {"text": t, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False, "outlineColor": outline, "outlineWidth": width, "bold": True}
    if shadow: f.update({"shadowColor": "#1E223599", "shadowOffset": [0, -6]})
    return {"type": "OutlinedText", "fields": f}
def button(id, calls, scale=None, auto=False, disabled_shake=True):
    f = {"scaleObjects": ["#%s/RectTransform" % (scale or id)], "scaleIfDisabled": disabled_shake, "onClick": calls}
    if auto: f["autoScale"] = True
    return {"type": "UIButton", "fields": f}
def call(target, method, **arg):
    d = {"target": target, "method": method}; d.update(arg); return d

# ---- the level behind the screens
objs.append({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.45, 6.4], "rotation": [12, 180, 0]}, "components": [{"type": "Camera", "fields": {"backgroundColor": "#9CD3F0", "fieldOfView": 40}}, {"type": "AudioListener"}]})
objs.append({"id": "light", "name": "Directional Light", "transform": {"rotation": [50, 150, 0]}, "components": [{"type": "Light", "fields": {"color": "#FFF3DD", "intensity": 1.15}}]})
def box(id, name, pos, scale, mat, layer="Ground", rot=None, collider=True):
    comps = ([{"type": "BoxCollider"}] if collider else []) + [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["materials/%s.json" % mat]}}]
    t = {"position": pos, "scale": scale}
    if rot: t["rotation"] = rot
    objs.append({"id": id, "name": name, "layer": layer, "transform": t, "components": comps})
box("floor", "Floor", [0, -0.5, 0], [12, 1, 14], "hud_floor")
box("edge", "Floor Edge", [0, -0.75, 0], [12.4, 0.5, 14.4], "hud_edge", collider=False)
box("wallBack", "Wall", [0, 1.5, -4.5], [12, 3, 0.5], "hud_wall", layer="Wall")
box("crate1", "Crate", [-2.2, 0.5, -3], [1, 1, 1], "crate", layer="Obstacle")
box("crate2", "Crate", [-2.0, 1.4, -3.1], [0.8, 0.8, 0.8], "crate", layer="Obstacle", rot=[0, 20, 0])
box("cover", "Cover", [2.3, 0.55, -2.6], [2.0, 1.1, 0.5], "hud_cover", layer="GroundWithoutJumping")
box("pedestal", "Pedestal", [0, 0.06, 0], [1.6, 0.12, 1.6], "jump_pad_ring", collider=False)
objs.append({"prefab": "prefabs/runner.json", "id": "runner", "name": "Runner", "transform": {"position": [0, 0.12, 0], "rotation": [0, 0, 0]}})
objs.append({"id": "services", "name": "Level Services", "components": [{"type": "GameController", "fields": {"player": "#runner/Character"}}, {"type": "UIButtonManager"}]})

# ---- canvas
obj("canvas", "Canvas", comps=[{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0.5}}])
# coin counter, top right (shared by both screens and the menu)
def counter(pid, prefix):
    obj(prefix+"Coins", "Coins", pid, comps=[rt((1,1),pos=(-44,-120),size=(300,110),pivot=(1,1)),
        {"type": "UICurrencyNode2", "fields": {"destination": "#%sCoinsPanel/RectTransform" % prefix, "iconImg": "#%sCoinIcon/Image" % prefix, "currencyCountText": "#%sCoinLabel/OutlinedText" % prefix, "prefName": "kCurCoins", "visual": "Counter"}}])
    obj(prefix+"CoinsPanel", "Panel", prefix+"Coins", comps=[rt((0.1931,0.5),size=(300,110),pivot=(0.1931,0.5)), img("pill", "#1E2235C8")])
    obj(prefix+"CoinIcon", "Icon", prefix+"CoinsPanel", comps=[rt((0,0.5),pos=(58,0),size=(92,92)), img("coin")])
    obj(prefix+"CoinLabel", "Amount", prefix+"CoinsPanel", comps=[rt((0,0.5),pos=(116,2),size=(180,100),pivot=(0,0.5)), text("0", 66, align="MiddleLeft", shadow=False)])
    obj(prefix+"Flights", "Coin Flights", pid, comps=[rt((0,0),(1,1),size=(0,0)), {"type": "UICurrencyAdder2", "fields": {"flyingObj": "prefabs/flying_coin.json", "currencyNode": "#%sCoins/UICurrencyNode2" % prefix, "curveScale": 110}}])

# menu: title and two round buttons at the bottom
obj("menu", "Menu", "canvas", comps=[rt((0,0),(1,1),size=(0,0))])
counter("menu", "menu")
obj("menuTitle", "Title", "menu", comps=[rt((0.5,1),pos=(0,-300),size=(900,160)), text("HUSHRUN", 130, outline="#2A1B4A", width=8)])
def menubtn(id, x, label, icon, color, target):
    obj(id, label, "menu", comps=[rt((0.5,0),pos=(x,260),size=(250,250)), img("circle", color, ray=True), button(id, [call("#%s" % target, "SetActive", bool=True)], auto=True)])
    obj(id+"Icon", "Icon", id, comps=[rt((0.5,0.5),pos=(0,22),size=(140,140)), img(icon)])
    obj(id+"Label", "Label", id, comps=[rt((0.5,0),pos=(0,38),size=(260,70)), text(label, 50, width=4, shadow=False)])
menubtn("skinsBtn", -170, "SKINS", "icon_shirt", "#8C5CF6", "skinScreen")
menubtn("chestsBtn", 170, "CHESTS", "chest", "#FF9F1C", "chestRoom")

# ---- skin screen
mark_skin = len(objs)
obj("skinScreen", "Skin Screen", None, active=False, comps=[rt((0,0),(1,1),size=(0,0)),
    {"type": "CustomizeNode", "fields": {"settings": "assets/skins/Skins.json", "mainRT": "#skinMain/RectTransform", "mainBGImg": "#skinBackdrop/Image",
        "marks": ["#bar1/CustomizeMark", "#bar2/CustomizeMark", "#bar3/CustomizeMark"], "label": "#rarity/CustomizeLebel", "scroll": "#pager/UIScroll",
        "nodes": ["#page0/CustomizeScrollNode", "#page1/CustomizeScrollNode", "#page2/CustomizeScrollNode"], "touchBlockerGO": "#touchBlocker",
        "unlockRandomBtn": "#unlockBtn/UnlockRandomBtn", "rewardCurrencyBtn": "#rewardBtn/RewardCurrencyBtn"}}, {"type": "HideWhileActive"}, {"type": "CameraInset", "fields": {"viewRect": [0, 0.3, 1, 0.7]}}])
obj("skinBackdrop", "Backdrop", "skinScreen", comps=[rt((0,0),(1,1),size=(0,0)), img(None, "#0B0E1E00", ray=True)])
counter("skinScreen", "skin")
obj("skinMain", "Main", "skinScreen", comps=[rt((0,0.5),(1,0.5),pos=(0,0),size=(-40,930),pivot=(0.5,1))])
obj("skinPanel", "Panel", "skinMain", comps=[rt((0,0),(1,1),size=(0,0)), img("skin_panel", "#2A2F48", ray=True)])
# tab bars: bar k has k + 1 tabs
tabColors = ["#8C5CF6", "#FF9F1C", "#2ED573"]
for k in range(3):
    bar = "bar%d" % (k+1)
    n = k + 1
    tabs = ["%sTab%d" % (bar, i) for i in range(n)]
    obj(bar, "Tabs", "skinMain", comps=[rt((0.5,1),pos=(0,-6),size=(900,150),pivot=(0.5,0)),
        {"type": "CustomizeMark", "fields": {"marksRT": ["#%s/RectTransform" % t for t in tabs], "marksText": ["#%sText/OutlinedText" % t for t in tabs]}}])
    for i, t in enumerate(tabs):
        x = (i - (n - 1) / 2) * 290
        obj(t, "Tab", bar, comps=[rt((0.5,0),pos=(x,0),size=(260,116),pivot=(0.5,0)), img("skin_tab", tabColors[i], ray=True), button(t, [call("#skinScreen/CustomizeNode", "MarkPressed", int=i)])])
        obj(t+"Text", "Caption", t, comps=[rt((0,0),(1,1),pos=(0,6),size=(0,0)), text("TAB", 50, width=4, shadow=False)])
obj("closeBtn", "Close", "skinMain", comps=[rt((1,1),pos=(-78,-74),size=(104,104),pivot=(0.5,0.5)), img("close_x", ray=True), button("closeBtn", [call("#skinScreen/CustomizeNode", "Close")])])
obj("rarity", "Rarity", "skinMain", comps=[rt((0.5,1),pos=(0,-72),size=(500,124)), {"type": "CustomizeLebel", "fields": {"labelText": "#rarityText/OutlinedText", "labelImg": "#rarity/Image"}}, img("label_common")])
obj("rarityText", "Caption", "rarity", comps=[rt((0,0),(1,1),pos=(0,8),size=(0,0)), text("COMMON", 56, width=5, shadow=False)])
# pager
obj("pager", "Pager", "skinMain", comps=[rt((0.5,1),pos=(0,-430),size=(1040,590)), img(None, "#FFFFFF01", ray=True), {"type": "RectMask2D"},
    {"type": "UIScroll", "fields": {"content": "#pagerContent/RectTransform", "horizontal": True, "vertical": False, "movementType": "Elastic", "elasticity": 0.1, "inertia": True,
        "nodes": ["#page0/RectTransform", "#page1/RectTransform", "#page2/RectTransform"], "scrollDots": "#dots/UIScrollDots"}}])
obj("pagerContent", "Content", "pager", comps=[rt((0,0.5),pos=(0,0),size=(3120,590),pivot=(0,0.5))])
for p in range(3):
    pid = "page%d" % p
    btns = []
    for j in range(9):
        btns.append("%sBtn%d" % (pid, j))
    obj(pid, "Page", "pagerContent", comps=[rt((0,0.5),pos=(520+1040*p,0),size=(1040,590)), {"type": "CustomizeScrollNode", "fields": {"btns": ["#%s/CustomizeBtn" % b for b in btns]}}])
    for j, b in enumerate(btns):
        col, row = j % 3, j // 3
        x = (col - 1) * 300; y = 150 - row * 290 if row < 2 else -400
        obj(b, "Skin", pid, comps=[rt((0.5,0.5),pos=(x, y),size=(260,260)), img("skin_btn_owned", ray=True),
            button(b, [call("#%s/CustomizeScrollNode" % pid, "BtnPressed", int=j)]),
            {"type": "CustomizeBtn", "fields": {"btn": "#%s/UIButton" % b, "bgImg": "#%s/Image" % b, "iconImg": "#%sIcon/Image" % b, "lockImg": "#%sLock/Image" % b}}])
        obj(b+"Icon", "Picture", b, comps=[rt((0,0),(1,1),pos=(0,6),size=(-20,-20)), img(None)])
        obj(b+"Lock", "Lock", b, active=False, comps=[rt((1,0),pos=(-38,42),size=(76,76)), img("lock_badge")])
obj("dots", "Dots", "skinMain", comps=[rt((0.5,1),pos=(0,-750),size=(300,40)), {"type": "UIScrollDots", "fields": {"dots": ["#dot0/Image", "#dot1/Image", "#dot2/Image"], "activeColor": "#FFFFFF", "unactiveColor": "#FFFFFF50"}}])
for i in range(3):
    obj("dot%d" % i, "Dot", "dots", comps=[rt((0.5,0.5),pos=((i-1)*56,0),size=(30,30)), img("page_dot", "#FFFFFF50")])
# bottom buttons
obj("unlockBtn", "Unlock Random", "skinMain", comps=[rt((0.5,0),pos=(-235,82),size=(470,140)), img("btn_green", ray=True),
    button("unlockBtn", [call("#unlockBtn/UnlockRandomBtn", "UnlockPressed")]),
    {"type": "UnlockRandomBtn", "fields": {"unlockCost": 50, "btn": "#unlockBtn/UIButton", "btnBgSprite": ["btn_gray", "btn_green"], "btnBgImg": "#unlockBtn/Image", "unlockCostText": "#unlockCost/OutlinedText", "currencyNode": "#skinCoins/UICurrencyNode2", "customizeNode": "#skinScreen/CustomizeNode"}}])
obj("unlockDice", "Lock", "unlockBtn", comps=[rt((0,0.5),pos=(78,4),size=(96,96)), img("lock_badge")])
obj("unlockLabel", "Label", "unlockBtn", comps=[rt((0.5,0.5),pos=(52,28),size=(300,60)), text("UNLOCK", 48, width=4, shadow=False)])
obj("unlockCoin", "Coin", "unlockBtn", comps=[rt((0.5,0.5),pos=(10,-26),size=(58,58)), img("coin")])
obj("unlockCost", "Cost", "unlockBtn", comps=[rt((0.5,0.5),pos=(112,-24),size=(140,70)), text("50", 56, width=4, shadow=False, align="MiddleLeft")])
obj("rewardBtn", "Reward", "skinMain", comps=[rt((0.5,0),pos=(235,82),size=(470,140)), img("btn_purple", ray=True),
    button("rewardBtn", [call("#rewardBtn/RewardCurrencyBtn", "WatchRewardADS")]),
    {"type": "RewardCurrencyBtn", "fields": {"currencyCount": 50, "currencyAdder": "#skinFlights/UICurrencyAdder2", "typeImg": "#rewardCoin/Image", "currencyCountText": "#rewardAmount/OutlinedText"}}])
obj("rewardCoin", "Coin", "rewardBtn", comps=[rt((0.5,0.5),pos=(-80,6),size=(92,92)), img("coin")])
obj("rewardAmount", "Amount", "rewardBtn", comps=[rt((0.5,0.5),pos=(50,8),size=(200,100)), text("+50", 66, width=5, shadow=False, align="MiddleLeft")])
obj("touchBlocker", "Touch Blocker", "skinScreen", active=False, comps=[rt((0,0),(1,1),size=(0,0)), img(None, "#00000001", ray=True)])

# ---- chest room
mark_chest = len(objs)
obj("chestRoom", "Chest Room", None, active=False, comps=[rt((0,0),(1,1),size=(0,0)),
    {"type": "ChestRoom", "fields": {"btns": ["#chest%d/ChestRoomBtn" % i for i in range(4)], "btnsSpr": ["chest_closed", "chest_open", "chest_open_big", "chest_open_skin"],
        "settings": "assets/skins/Skins.json", "keyNode": "#keys", "keysImg": ["#key%d/Image" % i for i in range(3)], "rewardKeysBtn": "#moreKeys/UIButton", "noBtn": "#noThanks/UIButton",
        "openParts": "#openBurst/UIParticleBurst", "bgMat": "materials/chest_room_bg.json", "bgFlashImg": "#roomFlash/Image", "bgRays": "#roomRays/RectTransform", "currencyAdder": "#roomFlights/UICurrencyAdder2"}}, {"type": "HideWhileActive"}])
obj("roomBg", "Background", "chestRoom", comps=[rt((0,0),(1,1),size=(0,0)), img(None, "#2B1F5C", ray=True)])
obj("roomGlow", "Glow", "chestRoom", comps=[rt((0.5,0.5),pos=(0,60),size=(1500,1500)), img("circle", "#6C4BD655")])
obj("roomRays", "Rays", "chestRoom", comps=[rt((0.5,0.5),pos=(0,60),size=(2200,2200)), img("light_rays", "#FFFFFF14")])
obj("roomFlash", "Flash", "chestRoom", comps=[rt((0,0),(1,1),size=(0,0)), img(None, "#FFFFFF00")])
counter("chestRoom", "room")
obj("roomTitle", "Title", "chestRoom", comps=[rt((0.5,1),pos=(0,-320),size=(1000,150)), text("CHEST ROOM", 110, outline="#2A1B4A", width=8), {"type": "EnableScaler"}])
obj("roomHint", "Hint", "chestRoom", comps=[rt((0.5,1),pos=(0,-430),size=(1000,90)), text("PICK A CHEST!", 58, color="#FFE066", outline="#2A1B4A", width=5, shadow=False), {"type": "EnableScaler"}])
obj("chests", "Chests", "chestRoom", comps=[rt((0.5,0.5),pos=(0,40),size=(900,900)), {"type": "EnableScaler"}])
for i in range(4):
    cx, cy = (-215 if i % 2 == 0 else 215), (215 if i < 2 else -215)
    ch = "chest%d" % i
    obj(ch, "Chest", "chests", comps=[rt((0.5,0.5),pos=(cx,cy),size=(400,400)), img("chest_closed", ray=True),
        button(ch, [call("#chestRoom/ChestRoom", "OpenChest", int=i)]),
        {"type": "ChestRoomBtn", "fields": {"btn": "#%s/UIButton" % ch, "bgImg": "#%s/Image" % ch, "iconImg": "#%sIcon/Image" % ch, "currencyNode": "#%sCoins" % ch, "rays": "#%sRays" % ch, "currencyCountText": "#%sAmount/OutlinedText" % ch}}])
    # The reward side faces the player once the chest has turned half round.
    back = {"position": [0, 0, 0], "rotation": [0, 180, 0]}
    objs.append({"id": ch+"Rays", "name": "Rays", "layer": "UI", "active": False, "parent": ch, "transform": back, "components": [rt((0.5,0.5),pos=(0,70),size=(520,520)), img("light_rays", "#FFE9A070")]})
    objs.append({"id": ch+"Icon", "name": "Reward", "layer": "UI", "parent": ch, "transform": back, "components": [rt((0.5,0.5),pos=(0,100),size=(300,300)), img(None, enabled=False)]})
    objs.append({"id": ch+"Coins", "name": "Coins", "layer": "UI", "active": False, "parent": ch, "transform": back, "components": [rt((0.5,0.5),pos=(0,40),size=(300,130))]})
    obj(ch+"CoinIcon", "Coin", ch+"Coins", comps=[rt((0.5,0.5),pos=(-78,0),size=(112,112)), img("coin")])
    obj(ch+"Amount", "Amount", ch+"Coins", comps=[rt((0.5,0.5),pos=(50,4),size=(220,130)), text("25", 96, width=7, shadow=True, align="MiddleLeft")])
obj("openBurst", "Burst", "chestRoom", comps=[rt((0.5,0.5),size=(10,10)), {"type": "UIParticleBurst", "fields": {"sprite": "sparkle", "count": 16, "colors": ["#FFE066", "#FFFFFF", "#FF9F1C", "#B28DFF"], "distance": 330, "lifetime": 0.8, "size": 52}}])
obj("keys", "Keys", "chestRoom", comps=[rt((0.5,0),pos=(0,330),size=(700,170)), img("panel_wide", "#1E2235AA")])
for i in range(3):
    obj("keySlot%d" % i, "Slot", "keys", comps=[rt((0.5,0.5),pos=((i-1)*190,0),size=(130,130)), img("key_slot", "#FFFFFF30")])
for i in range(3):
    obj("key%d" % i, "Key", "keys", comps=[rt((0.5,0.5),pos=((i-1)*190,0),size=(130,130)), img("key_gold")])
obj("moreKeys", "More Keys", "chestRoom", active=False, comps=[rt((0.5,0),pos=(0,400),size=(560,170)), img("btn_green", ray=True), button("moreKeys", [call("#chestRoom/ChestRoom", "RewardPressed")], auto=True)])
obj("moreKeysLabel", "Label", "moreKeys", comps=[rt((0,0),(1,1),pos=(40,8),size=(0,0)), text("+3 KEYS", 66, width=5, shadow=False)])
obj("moreKeysIcon", "Key", "moreKeys", comps=[rt((0,0.5),pos=(90,6),size=(100,100)), img("key_gold")])
obj("noThanks", "No Thanks", "chestRoom", active=False, comps=[rt((0.5,0),pos=(0,230),size=(460,100)), img(None, "#FFFFFF01", ray=True), button("noThanks", [call("#chestRoom/ChestRoom", "NoPressed")])])
obj("noThanksLabel", "Label", "noThanks", comps=[rt((0,0),(1,1),size=(0,0)), text("NO, THANKS", 54, color="#C9C3FF", outline="#2A1B4A", width=4, shadow=False)])

def write(path, items):
    out = ['{', '  "objects": [']
    for i, o in enumerate(items):
        out.append('    ' + c(o) + (',' if i < len(items) - 1 else ''))
    out += ['  ]', '}']
    open(ROOT + path, 'w').write('\n'.join(out) + '\n')
write('prefabs/skin_screen.json', objs[mark_skin:mark_chest])
write('prefabs/chest_room.json', objs[mark_chest:])
scene = objs[:mark_skin]
for prefab, id, name in [("prefabs/skin_screen.json", "skinScreen", "Skin Screen"), ("prefabs/chest_room.json", "chestRoom", "Chest Room")]:
    ov = {"HideWhileActive": {"targets": ["#menu"]}}
    if id == "skinScreen": ov["CameraInset"] = {"viewRect": [0, 0, 1, 1]}  # this camera already frames the runner up top
    scene.append({"prefab": prefab, "id": id, "name": name, "parent": "canvas", "overrides": {id: ov}})
write('scenes/skins.json', scene)
print("wrote prefabs/skin_screen.json, prefabs/chest_room.json and scenes/skins.json")
