# Writes content/prefabs/level.json, the level template: services, camera rig, runner, controls
# and every screen wired together. The HUD and the settings strip are taken from scenes/hud.json
# so the two stay one design. Edit this script, not the JSON, and run it from anywhere.
import copy, json, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content') + '/'
hud=json.load(open(ROOT+'scenes/hud.json'))['objects']
objs=[]
def add(o): objs.append(o); return o
def rt(**f):
    return {"type":"RectTransform","fields":f}
def ui(id,name,parent,rtf,comps=(),active=True):
    o={"id":id,"name":name,"layer":"UI","parent":parent,"components":[rt(**rtf)]+list(comps)}
    if not active: o["active"]=False
    return add(o)
def img(sprite=None,color="#FFFFFF",ray=False,**extra):
    f={"color":color,"raycastTarget":ray}
    if sprite: f["sprite"]=sprite
    f.update(extra)
    return {"type":"Image","fields":f}
def txt(text,size,color="#FFFFFF",outline="#1E2235",ow=5,shadow=[0,-7],align="MiddleCenter",**extra):
    f={"text":text,"fontSize":size,"alignment":align,"color":color,"raycastTarget":False,
       "outlineColor":outline,"outlineWidth":ow,"shadowColor":outline+"88","shadowOffset":shadow}
    f.update(extra)
    return {"type":"OutlinedText","fields":f}
def button(id,name,parent,rtf,color,sprite,calls,icon=None,iconSize=None,label=None,labelSize=64,active=True,auto=False):
    b=ui(id,name,parent,rtf,[img(sprite,color,True),
        {"type":"UIButton","fields":{"scaleObjects":["#%s/RectTransform"%id],"scaleIfDisabled":True,
         "autoScale":auto,"onClick":calls}}],active)
    if icon:
        ui(id+"Icon","Icon",id,{"sizeDelta":iconSize or [90,90]},[img(icon)])
    if label:
        ui(id+"Label","Label",id,{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0],"anchoredPosition":[0,4]},[txt(label,labelSize)])
    return b
V=lambda n:{"variable":"assets/variables/%s.json"%n}

# ---- world services
add({"id":"level","name":"Level"})
add({"id":"environment","name":"Environment","parent":"level","components":[{"type":"RenderSettingsComponent","fields":{
 "ambientSkyColor":"#CFE8FF","ambientEquatorColor":"#A7C4D8","ambientGroundColor":"#8C8070","fog":True,"fogColor":"#BFE6F7",
 "fogMode":"Linear","fogStartDistance":26,"fogEndDistance":90}}]})
add({"id":"sun","name":"Sun","parent":"level","transform":{"rotation":[48,-32,0]},"components":[{"type":"Light","fields":{"color":"#FFF1DA","intensity":1.15}}]})
add({"id":"services","name":"Level Services","parent":"level","components":[
 {"type":"GameController","fields":{"player":"#runner/Character","gameCamera":"#rig/CameraController2",
   "playerLandTrig":"assets/triggers/PlayerLanded.json","shakeSmall":"assets/shakes/land_small.json","shakeBig":"assets/shakes/land_big.json",
   "shakeDeath":"assets/shakes/death.json","shakeKill":"assets/shakes/kill.json","shakeHeightSmall":1.5,"shakeHeightBig":3.5}},
 {"type":"KillsManager","fields":{"killsN":V("KillsN"),"player":"#runner/Character","hitCD":1,"crawlRange":3.2,"magneticK":0.45,
   "magneticMinDistance":2.4,"magnetic":V("Magnetic"),"waypointKills":V("WaypointKills")}},
 {"type":"WayMover"},
 {"type":"UIConnector","fields":{"uiGameMenu":"#hud/UIGameMenu","uiMainMenu":"#menu/UIMainMenu","uiDeathScreen":"#death/UIDeathScreen",
   "uiEndNode":"#endNode/UIEndNode","controlsSwapper":"#swapper/ControlsSwapper"}},
 {"type":"SingletonTimer","fields":{"unscaled":False}},
 {"type":"DDraw"},
 {"type":"UIButtonManager"},
 {"type":"RemoteConfigInitter","fields":{"levelN":V("LevelN"),"schemeN":V("SchemeN"),"controlsType":V("ControlsType")}},
 {"type":"UIPauseKeys","fields":{"pauseScreen":"#pause/UIPauseScreen"}}]})
add({"prefab":"prefabs/camera_rig.json","id":"rig","name":"Camera Rig","parent":"level","transform":{"position":[0,7.5,-8.5]},
     "overrides":{"rig":{"CameraController2":{"target":"#runner","player":"#runner/Character"}}}})
add({"prefab":"prefabs/runner.json","id":"runner","name":"Runner","parent":"level"})
add({"id":"controls","name":"Player Controls","parent":"level","components":[{"type":"PlayerControls2","fields":{"minRad":0.04,
 "stick":"assets/variables/Stick.json","magnetic":"assets/variables/Magnetic.json","slowF":V("SpeedK"),"accelerationCoef":2.5,"stopCoef":2,
 "repushToContinue":V("RepushToContinue")}}]})

# ---- canvas
add({"id":"canvas","name":"Canvas","layer":"UI","parent":"level","components":[{"type":"RectTransform"},{"type":"Canvas"},
     {"type":"CanvasScaler","fields":{"matchWidthOrHeight":0.5}}]})

# HUD from the HUD scene, reparented
keep=set()
byid={o['id']:o for o in hud}
def sub(root):
    out=[root]
    for o in hud:
        if o.get('parent') in out: out.append(o['id'])
    return out
hudids=sub('hud')+['coinFlights']
setids=sub('settings')
for o in hud:
    if o['id'] in hudids:
        o=copy.deepcopy(o)
        if o['id']=='happy':
            for c in o['components']:
                if c['type']=='UIHappyText': c['fields']['cam']="#rig:camera/Camera"
        if o['id']=='hud':
            for c in o['components']:
                if c['type']=='UIGameMenu':
                    c['fields']['levelN']=V("LevelN")
                    c['fields']['repushToContinue']=V("RepushToContinue")
        add(o)
# pause button in the HUD, top left under the kills counter
button("pauseBtn","Pause Button","hud",{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"anchoredPosition":[44,-384],"sizeDelta":[128,128]},
       "#1E2235CC","circle",[{"target":"#pause/UIPauseScreen","method":"Appear"}],icon="pause",iconSize=[76,76])

# ---- main menu
ui("menu","Main Menu","canvas",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[
  {"type":"CanvasGroup"},
  {"type":"UIMainMenu","fields":{"levelLabel":"#menuLevel/OutlinedText","canvasGroup":"#menu/CanvasGroup","animationComingSoon":"#soon",
   "missionsBtn":"#missionsBtn/UIButton","itemsBtn":"#itemsBtn/UIButton","soonShift":[0,0,0],
   "holdColorDark":"#FFFFFFE6","holdColorLight":"#FFFFFF","holdLabel":"#menuHold/OutlinedText","hand":"#menuHand/Image",
   "repushToContinue":V("RepushToContinue"),"tapText":"TAP TO PLAY",
   "schemeN":V("SchemeN"),"levelN":V("LevelN"),"hasMenu":V("HasMenu"),"fadeFreq":5,"fadeAmpl":0.18,"colorbarFreq":6,
   "points":["#point%d/Image"%i for i in range(10)],"unlock":"point_done","next":"point_next",
   "sizeNext":[78,78],"posNext":[0,0],"sizeLastNext":[104,104],"posLastNext":[0,0],
   "nextColor1":"#FFFFFF","nextColor2":"#FFD23F"}}])
# the start area: holding anywhere outside the buttons starts the level and the run
ui("startArea","Start Area","menu",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[img(None,"#00000000",True),
   {"type":"UITouchArea","fields":{"onPress":[{"target":"#menu/UIMainMenu","method":"GameStart"}]}}])
ui("logo","Logo","menu",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],"anchoredPosition":[0,-200],"sizeDelta":[1000,200]},
   [txt("HUSHRUN",170,"#FFFFFF","#3B1B5A",9,[0,-12]),{"type":"UILogoAppear"}])
ui("menuLevel","Menu Level","menu",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],"anchoredPosition":[0,-410],"sizeDelta":[800,120]},
   [txt("LEVEL 1",96)])
# ten progress points on a dark pill
ui("bar","Progress","menu",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],"anchoredPosition":[0,-550],"sizeDelta":[900,120]},
   [img("pill","#1E2235B3")])
for i in range(10):
    x=-396+i*88
    last=i==9
    ui("slot%d"%i,"Slot","bar",{"anchoredPosition":[x,0],"sizeDelta":[0,0]})
    ui("point%d"%i,"Point","slot%d"%i,{"sizeDelta":[92,92] if last else [58,58]},[img("point_boss" if last else "point_locked")])
# hold hint and hand
ui("menuHold","Hold Hint","menu",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,560],"sizeDelta":[1000,130]},
   [txt("HOLD TO PLAY",104,"#FFFFFF","#1E2235",7,[0,-9])])
ui("menuHand","Hand","menu",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,330],"sizeDelta":[190,190]},[img("hand")])
# coming-soon buttons, left and right
button("missionsBtn","Missions Button","menu",{"anchorMin":[0,0.5],"anchorMax":[0,0.5],"anchoredPosition":[133,-60],"sizeDelta":[170,170]},
       "#4361EE","circle",[{"target":"#menu/UIMainMenu","method":"ComingSoonUpdate","int":1}],icon="target",iconSize=[100,100])
ui("missionsCaption","Caption","missionsBtn",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"pivot":[0.5,1],"anchoredPosition":[0,-4],"sizeDelta":[300,70]},[txt("MISSIONS",48,ow=4,shadow=[0,-5])])
button("itemsBtn","Items Button","menu",{"anchorMin":[1,0.5],"anchorMax":[1,0.5],"anchoredPosition":[-133,-60],"sizeDelta":[170,170]},
       "#F72585","circle",[{"target":"#menu/UIMainMenu","method":"ComingSoonUpdate","int":0}],icon="shirt",iconSize=[100,100])
ui("itemsCaption","Caption","itemsBtn",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"pivot":[0.5,1],"anchoredPosition":[0,-4],"sizeDelta":[300,70]},[txt("ITEMS",48,ow=4,shadow=[0,-5])])
# the skin screen and the chest room open from two buttons under those
button("skinsBtn","Skins Button","menu",{"anchorMin":[0,0.5],"anchorMax":[0,0.5],"pivot":[0,0.5],"anchoredPosition":[48,190],"sizeDelta":[170,170]},
       "#8C5CF6","circle",[{"target":"#skinScreen","method":"SetActive","bool":True}],icon="icon_shirt",iconSize=[104,104])
ui("skinsCaption","Caption","skinsBtn",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"pivot":[0.5,1],"anchoredPosition":[0,-4],"sizeDelta":[300,70]},[txt("SKINS",48,ow=4,shadow=[0,-5])])
button("chestsBtn","Chests Button","menu",{"anchorMin":[1,0.5],"anchorMax":[1,0.5],"pivot":[1,0.5],"anchoredPosition":[-48,190],"sizeDelta":[170,170]},
       "#FF9F1C","circle",[{"target":"#chestRoom","method":"SetActive","bool":True}],icon="chest",iconSize=[110,110])
ui("chestsCaption","Caption","chestsBtn",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"pivot":[0.5,1],"anchoredPosition":[0,-4],"sizeDelta":[300,70]},[txt("CHESTS",48,ow=4,shadow=[0,-5])])
# the coming-soon animation template (spawned by the menu, popped by its EnableScaler)
# pivot below its own bottom edge: the spawn point is the button's middle, the note sits above it
ui("soon","Coming Soon","menu",{"sizeDelta":[250,96],"pivot":[0.5,-0.95]},[img("pill","#1E2235E6"),{"type":"EnableScaler"}],active=False)
ui("soonText","Text","soon",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[txt("SOON!",60,ow=0,shadow=[0,0])])
# start gesture display
ui("swapper","Controls Swapper","menu",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,180],"sizeDelta":[420,80]},
   [img("pill","#1E2235"),{"type":"ControlsSwapper","fields":{"button":"#swapper/Image","repushToContinue":V("RepushToContinue"),
   "startHold":"#startHold/OutlinedText","startTap":"#startTap/OutlinedText"}}])
ui("startHold","Hold","swapper",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[txt("HOLD AND DRAG",44,"#FFFFFFCC",ow=3,shadow=[0,-3])])
ui("startTap","Tap","swapper",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[txt("TAP AND DRAG",44,"#FFFFFFCC",ow=3,shadow=[0,-3])],active=False)
# settings strip from the HUD scene, on the menu
for o in hud:
    if o['id'] in setids:
        o=copy.deepcopy(o)
        if o['id']=='settings':
            o['parent']='menu'
            o['components'][0]['fields']['anchoredPosition']=[-40,-40]
        add(o)

# ---- skin screen and chest room (their own prefabs); each hides the menu while it is up
for prefab,id,name in [("prefabs/skin_screen.json","skinScreen","Skin Screen"),("prefabs/chest_room.json","chestRoom","Chest Room")]:
    add({"prefab":prefab,"id":id,"name":name,"parent":"canvas","overrides":{id:{"HideWhileActive":{"targets":["#menu"]}}}})

# ---- results
ui("endNode","Results","canvas",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[
  {"type":"UIEndNode","fields":{"fillerZero":0.0,"fillerIncrease":0.2,"levelN":V("LevelN"),"killsN":V("KillsN"),"fillerAmount":V("FillerAmount"),
   "levelLabelRT":"#endLevelBlock/RectTransform","outfitRT":"#endOutfit/RectTransform","killsRT":"#endKills/RectTransform",
   "nextBtn":"#nextBtn/UIButton","shade":"#endShade/Image","filler":"#endFill/Image","levelText":"#endLevel/OutlinedText",
   "percentageText":"#endPercent/OutlinedText","killsText":"#endKillsText/OutlinedText","moneyText":"#endMoney/OutlinedText",
   "levelLoader":"assets/level_loader.json"}}],active=False)
ui("endShade","Shade","endNode",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[img(None,"#0B0E1A00",True)])
ui("endLevelBlock","Level Block","endNode",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,0.5],"anchoredPosition":[0,-360],"sizeDelta":[1000,300]})
ui("endLevel","Level","endLevelBlock",{"anchoredPosition":[0,60],"sizeDelta":[1000,140]},[txt("LEVEL 1",120,ow=7,shadow=[0,-10])])
ui("endDone","Completed","endLevelBlock",{"anchoredPosition":[0,-70],"sizeDelta":[1000,120]},[txt("COMPLETED!",96,"#FFD23F","#3B1B5A",7,[0,-9])])
ui("endOutfit","Outfit Block","endNode",{"anchoredPosition":[0,200],"sizeDelta":[860,330]},[img("pill","#1E2235D9")])
ui("endOutfitIcon","Outfit","endOutfit",{"anchoredPosition":[0,82],"sizeDelta":[130,130]},[img("shirt","#7FDBFF")])
ui("endOutfitLabel","Caption","endOutfit",{"anchoredPosition":[0,-4],"sizeDelta":[800,70]},[txt("NEW OUTFIT",54,ow=4,shadow=[0,-5])])
ui("endBar","Bar","endOutfit",{"anchoredPosition":[0,-96],"sizeDelta":[640,64]},[img("pill","#0B0E1A")])
ui("endFill","Fill","endBar",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-12,-12]},[img("pill","#3DD16F",fillMethod="Horizontal",type="Filled",fillAmount=0.3)])
ui("endPercent","Percent","endBar",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0],"anchoredPosition":[0,2]},[txt("0%",48,ow=4,shadow=[0,-4])])
ui("endKills","Kills Block","endNode",{"anchoredPosition":[0,-190],"sizeDelta":[860,300]})
ui("endKillsIcon","Icon","endKills",{"anchoredPosition":[-250,70],"sizeDelta":[110,110]},[img("target")])
ui("endKillsText","Kills","endKills",{"anchoredPosition":[60,70],"sizeDelta":[560,120]},[txt("<color=#FBD640>x0</color> KILLS",88,ow=6,shadow=[0,-8],supportRichText=True)])
ui("endMoneyIcon","Coin","endKills",{"anchoredPosition":[-150,-80],"sizeDelta":[120,120]},[img("coin")])
ui("endMoney","Money","endKills",{"anchoredPosition":[60,-80],"sizeDelta":[300,140],"pivot":[0.5,0.5]},[txt("+0",110,"#FFD23F","#5A3A0B",7,[0,-9])])
button("nextBtn","Next Button","endNode",{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,330],"sizeDelta":[600,190]},
       "#3DD16F","pill",[{"target":"#endNode/UIEndNode","method":"NextPressed"}],label="NEXT",labelSize=104)

# ---- death
ui("death","Death Screen","canvas",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[
  {"type":"CanvasGroup","fields":{"alpha":0}},
  {"type":"UIDeathScreen","fields":{"levelN":V("LevelN"),"hasMenu":V("HasMenu"),"canvasGroup":"#death/CanvasGroup"}}],active=False)
ui("deathShade","Shade","death",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[img(None,"#5A0B1A66",True)])
ui("deathIcon","Skull","death",{"anchoredPosition":[0,300],"sizeDelta":[230,230]},[img("skull"),{"type":"EnableScaler"}])
ui("deathTitle","Title","death",{"anchoredPosition":[0,90],"sizeDelta":[1000,170]},[txt("BUSTED!",150,"#FFFFFF","#5A0B1A",9,[0,-12]),{"type":"EnableScaler"}])
ui("deathSub","Subtitle","death",{"anchoredPosition":[0,-60],"sizeDelta":[1000,100]},[txt("TRY AGAIN",72,"#FFD6DC","#5A0B1A",5,[0,-6])])

# ---- pause
ui("pause","Pause Screen","canvas",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[{"type":"UIPauseScreen"}],active=False)
ui("pauseShade","Shade","pause",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[img(None,"#0B0E1AA0",True)])
ui("pausePanel","Panel","pause",{"sizeDelta":[820,760]},[img("panel"),{"type":"EnableScaler"}])
ui("pauseTitle","Title","pausePanel",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"anchoredPosition":[0,-100],"sizeDelta":[800,150]},[txt("PAUSED",120,ow=7,shadow=[0,-10])])
button("resumeBtn","Resume Button","pausePanel",{"anchoredPosition":[0,-20],"sizeDelta":[600,180]},"#3DD16F","pill",
       [{"target":"#pause/UIPauseScreen","method":"Return"}],label="RESUME",labelSize=92)
button("restartBtn","Restart Button","pausePanel",{"anchoredPosition":[0,-230],"sizeDelta":[600,180]},"#FF9F1C","pill",
       [{"target":"#pause/UIPauseScreen","method":"Home"}],label="RESTART",labelSize=92)

# ---- rate panel
ui("rate","Rate Panel","canvas",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[{"type":"UICustomRateUs"}],active=False)
ui("rateShade","Shade","rate",{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},[img(None,"#0B0E1AA0",True)])
ui("ratePanel","Panel","rate",{"sizeDelta":[860,860]},[img("panel_square"),{"type":"EnableScaler"}])
ui("rateTitle","Title","ratePanel",{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"anchoredPosition":[0,-130],"sizeDelta":[820,200]},[txt("ENJOYING\nHUSHRUN?",84,ow=6,shadow=[0,-8])])
for i in range(5):
    ui("rateStar%d"%i,"Star","ratePanel",{"anchoredPosition":[-280+i*140,60],"sizeDelta":[120,120]},[img("star")])
button("rateBtn","Rate Button","ratePanel",{"anchoredPosition":[0,-130],"sizeDelta":[600,170]},"#3DD16F","pill",
       [{"target":"#rate/UICustomRateUs","method":"RateUs"}],label="RATE US",labelSize=84)
button("noRateBtn","No Button","ratePanel",{"anchoredPosition":[0,-310],"sizeDelta":[460,120]},"#1E2235","pill",
       [{"target":"#rate/UICustomRateUs","method":"NoRate"}],label="NO, THANKS",labelSize=56)

# one object per line
with open(ROOT+'prefabs/level.json','w') as f:
    f.write('{\n  "objects": [\n')
    f.write(',\n'.join('    '+json.dumps(o) for o in objs))
    f.write('\n  ]\n}\n')
print('wrote %d objects to prefabs/level.json' % len(objs))
