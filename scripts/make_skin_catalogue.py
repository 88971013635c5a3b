# Writes content/assets/skins/Skins.json, the skin catalogue: three groups (outfits, hats, packs) of
# three rarity pages. Outfits recolour the runner's materials; hats and packs add primitives on its
# head and chest bones. Edit this script, not the JSON, and run it from anywhere.
import os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content') + '/'
import json
def P(bone, mesh, pos, scale, color, rot=(0,0,0), hides=None):
    d = {"bone": bone, "mesh": mesh, "position": list(pos), "rotation": list(rot), "scale": list(scale), "color": color}
    if hides: d["hides"] = hides
    return d
H = "Head"; C = "Chest"
# ---- outfits: shirt, pants, shoes, band, hair
def outfit(shirt, pants, shoes, band, hair=None, skin=None):
    cs = [{"material": "runnershirt", "color": shirt}, {"material": "runnerpants", "color": pants},
          {"material": "runnershoe", "color": shoes}, {"material": "runnerband", "color": band}]
    if hair: cs.append({"material": "runnerhair", "color": hair})
    return {"colors": cs}
outfits = [
  [ {}, outfit("#2E86DE","#1B2A41","#FFFFFF","#F6C90E"), outfit("#27AE60","#3D3D3D","#F5F5F5","#FFFFFF"),
    outfit("#F368E0","#5F27CD","#FFFFFF","#48DBFB"), outfit("#E74C3C","#2C3E50","#222222","#ECF0F1"), outfit("#F1C40F","#34495E","#E67E22","#E74C3C") ],
  [ outfit("#10AC84","#222F3E","#FF9F43","#FF9F43","#F8F8F8"), outfit("#222831","#393E46","#00ADB5","#00ADB5","#00ADB5"),
    outfit("#FFFFFF","#D63031","#D63031","#0984E3"), outfit("#6C5CE7","#2D3436","#FD79A8","#FD79A8","#FD79A8"),
    outfit("#00B894","#FDCB6E","#E17055","#E17055","#2D3436"), outfit("#FF7675","#74B9FF","#FFFFFF","#FFEAA7","#FFEAA7") ],
  [ outfit("#FFD32A","#1E272E","#FFD32A","#FFD32A","#1E272E"), outfit("#0C0C0C","#0C0C0C","#FF3F34","#FF3F34","#FF3F34"),
    outfit("#F8F8F8","#F8F8F8","#FFD700","#FFD700","#FFE9A0"), outfit("#05C46B","#0BE881","#1E272E","#FFDD59","#0BE881"),
    outfit("#3C40C6","#575FCF","#FFFFFF","#00D8D6","#00D8D6"), outfit("#FF5E57","#FFC048","#FFDD59","#0FBCF9","#FF3F34") ],
]
# ---- hats
def cap(c, brim=None):
    brim = brim or c
    return [P(H,"Sphere",(0,0.235,-0.005),(0.285,0.2,0.285),c), P(H,"Cube",(0,0.225,0.135),(0.21,0.02,0.15),brim, rot=(-8,0,0))]
def beanie(c, cuff, pom=None):
    p = [P(H,"Sphere",(0,0.24,-0.01),(0.29,0.26,0.29),c), P(H,"Cylinder",(0,0.2,-0.005),(0.295,0.035,0.295),cuff)]
    if pom: p.append(P(H,"Sphere",(0,0.38,-0.01),(0.09,0.09,0.09),pom))
    return p
def headband(c):
    return [P(H,"Cylinder",(0,0.2,0),(0.275,0.03,0.275),c), P(H,"Cube",(0.03,0.17,-0.17),(0.04,0.02,0.14),c,rot=(30,15,0)), P(H,"Cube",(-0.03,0.16,-0.17),(0.04,0.02,0.14),c,rot=(40,-15,0))]
def chef():
    return [P(H,"Cylinder",(0,0.3,0),(0.25,0.08,0.25),"#FFFFFF"), P(H,"Sphere",(0,0.41,0),(0.34,0.2,0.34),"#FFFFFF")]
def tophat(c, band):
    return [P(H,"Cylinder",(0,0.275,0),(0.38,0.012,0.38),c), P(H,"Cylinder",(0,0.39,0),(0.23,0.12,0.23),c), P(H,"Cylinder",(0,0.305,0),(0.235,0.025,0.235),band)]
def cowboy(c, band):
    return [P(H,"Cylinder",(0,0.26,0),(0.5,0.012,0.44),c, rot=(-6,0,0)), P(H,"Sphere",(0,0.32,0),(0.24,0.17,0.27),c), P(H,"Cylinder",(0,0.285,0),(0.245,0.02,0.27),band)]
def headphones(c, pad):
    return [P(H,"Cube",(0,0.31,0),(0.3,0.035,0.06),c), P(H,"Cube",(0.15,0.24,0),(0.03,0.14,0.05),c), P(H,"Cube",(-0.15,0.24,0),(0.03,0.14,0.05),c),
            P(H,"Sphere",(0.14,0.15,0),(0.07,0.12,0.12),pad), P(H,"Sphere",(-0.14,0.15,0),(0.07,0.12,0.12),pad)]
def bunny(c, inner):
    return [P(H,"Capsule",(0.06,0.42,-0.02),(0.07,0.13,0.035),c,rot=(0,0,-10)), P(H,"Capsule",(-0.06,0.42,-0.02),(0.07,0.13,0.035),c,rot=(0,0,10)),
            P(H,"Capsule",(0.06,0.42,-0.002),(0.035,0.09,0.01),inner,rot=(0,0,-10)), P(H,"Capsule",(-0.06,0.42,-0.002),(0.035,0.09,0.01),inner,rot=(0,0,10)),
            P(H,"Cylinder",(0,0.21,0),(0.275,0.02,0.275),c)]
def propeller(c, cuff):
    return beanie(c, cuff) + [P(H,"Cylinder",(0,0.385,0),(0.02,0.03,0.02),"#DDDDDD"), P(H,"Cube",(0,0.42,0),(0.34,0.012,0.05),"#E74C3C",rot=(0,30,0)), P(H,"Cube",(0,0.422,0),(0.34,0.012,0.05),"#3498DB",rot=(0,120,0))]
def viking():
    return [P(H,"Sphere",(0,0.22,0),(0.3,0.24,0.3),"#95A5A6",hides=["runnerhair"]), P(H,"Cylinder",(0,0.2,0),(0.305,0.025,0.305),"#7F5539"),
            P(H,"Capsule",(0.17,0.32,0),(0.05,0.1,0.05),"#FFF5DC",rot=(0,0,-40)), P(H,"Capsule",(-0.17,0.32,0),(0.05,0.1,0.05),"#FFF5DC",rot=(0,0,40))]
def crown():
    g="#FFC300"; p=[P(H,"Cylinder",(0,0.3,0),(0.25,0.05,0.25),g)]
    import math
    for i in range(6):
        a=math.radians(i*60); p.append(P(H,"Cube",(0.11*math.sin(a),0.37,0.11*math.cos(a)),(0.06,0.06,0.02),g,rot=(0,i*60,45)))
    p += [P(H,"Sphere",(0,0.3,0.126),(0.045,0.045,0.02),"#E84393"), P(H,"Sphere",(0.09,0.3,0.09),(0.035,0.035,0.02),"#0984E3",rot=(0,45,0)), P(H,"Sphere",(-0.09,0.3,0.09),(0.035,0.035,0.02),"#00B894",rot=(0,-45,0))]
    return p
def halo():
    import math
    p=[]
    for i in range(12):
        a=math.radians(i*30); p.append(P(H,"Sphere",(0.12*math.sin(a),0.47,0.12*math.cos(a)),(0.05,0.035,0.05),"#FFE066"))
    return p
def wizard(c, star):
    p=[P(H,"Cylinder",(0,0.26,0),(0.44,0.012,0.44),c)]
    for i,(y,r) in enumerate([(0.31,0.25),(0.37,0.2),(0.43,0.15),(0.49,0.1),(0.55,0.06)]):
        p.append(P(H,"Cylinder",(0,y,-0.01*i),(r,0.035,r),c))
    p.append(P(H,"Sphere",(0,0.31,0.12),(0.05,0.05,0.02),star))
    return p
def astronaut():
    return [P(H,"Sphere",(0,0.17,0),(0.36,0.36,0.36),"#F5F6FA",hides=["runnerhair","runnerband"]), P(H,"Sphere",(0,0.17,0.06),(0.26,0.2,0.26),"#2F3640"),
            P(H,"Cube",(0,0.0,0),(0.26,0.04,0.26),"#DCDDE1"), P(H,"Cylinder",(0.16,0.3,-0.05),(0.015,0.08,0.015),"#DCDDE1"), P(H,"Sphere",(0.16,0.39,-0.05),(0.04,0.04,0.04),"#E84118")]
def devil():
    return [P(H,"Capsule",(0.08,0.33,0.03),(0.045,0.08,0.045),"#C0392B",rot=(0,0,-25)), P(H,"Capsule",(-0.08,0.33,0.03),(0.045,0.08,0.045),"#C0392B",rot=(0,0,25)),
            P(H,"Sphere",(0.11,0.39,0.03),(0.03,0.03,0.03),"#2C3E50"), P(H,"Sphere",(-0.11,0.39,0.03),(0.03,0.03,0.03),"#2C3E50")]
def flowers():
    import math
    cols=["#FF6B81","#FFD93D","#FFFFFF","#A29BFE","#FF9F43","#55EFC4"]
    p=[P(H,"Cylinder",(0,0.24,0),(0.28,0.02,0.28),"#2ECC71")]
    for i in range(10):
        a=math.radians(i*36); p.append(P(H,"Sphere",(0.14*math.sin(a),0.25,0.14*math.cos(a)),(0.065,0.05,0.065),cols[i%len(cols)]))
    return p
hats = [
  [ {}, {"parts": cap("#E74C3C","#C0392B")}, {"parts": beanie("#3498DB","#2471A3","#FFFFFF")}, {"parts": headband("#2C3E50")},
    {"parts": cap("#F1C40F","#2C3E50")}, {"parts": chef()} ],
  [ {"parts": tophat("#2D3436","#D63031")}, {"parts": cowboy("#A0522D","#3E2723")}, {"parts": headphones("#2D3436","#00CEC9")},
    {"parts": bunny("#FFFFFF","#FD79A8")}, {"parts": propeller("#FDCB6E","#E17055")}, {"parts": viking()} ],
  [ {"parts": crown()}, {"parts": halo()}, {"parts": wizard("#4834D4","#F9CA24")}, {"parts": astronaut()}, {"parts": devil()}, {"parts": flowers()} ],
]
# ---- backpacks (on the chest bone; the back is -z)
def boxpack(c, flap, strap="#2D3436"):
    return [P(C,"Cube",(0,0.17,-0.19),(0.3,0.34,0.16),c), P(C,"Cube",(0,0.3,-0.275),(0.3,0.1,0.02),flap), P(C,"Cube",(0,0.08,-0.275),(0.18,0.1,0.02),flap),
            P(C,"Cube",(0.12,0.2,-0.1),(0.04,0.4,0.02),strap), P(C,"Cube",(-0.12,0.2,-0.1),(0.04,0.4,0.02),strap)]
def roundpack(c, pocket):
    return [P(C,"Sphere",(0,0.16,-0.2),(0.32,0.38,0.2),c), P(C,"Sphere",(0,0.08,-0.29),(0.18,0.14,0.06),pocket)]
def drum(c, rim):
    return [P(C,"Cylinder",(0,0.16,-0.2),(0.28,0.09,0.28),c,rot=(90,0,0)), P(C,"Cylinder",(0,0.16,-0.11),(0.3,0.01,0.3),rim,rot=(90,0,0)), P(C,"Cylinder",(0,0.16,-0.29),(0.3,0.01,0.3),rim,rot=(90,0,0))]
def jetpack(body, tank, flame):
    return [P(C,"Cube",(0,0.2,-0.16),(0.22,0.3,0.08),body), P(C,"Capsule",(0.09,0.17,-0.23),(0.11,0.17,0.11),tank), P(C,"Capsule",(-0.09,0.17,-0.23),(0.11,0.17,0.11),tank),
            P(C,"Sphere",(0.09,-0.04,-0.23),(0.07,0.12,0.07),flame), P(C,"Sphere",(-0.09,-0.04,-0.23),(0.07,0.12,0.07),flame)]
def guitar():
    return [P(C,"Sphere",(0.02,0.02,-0.17),(0.3,0.3,0.08),"#D35400",rot=(0,0,-20)), P(C,"Sphere",(0.07,0.17,-0.17),(0.22,0.22,0.08),"#D35400",rot=(0,0,-20)),
            P(C,"Cylinder",(0.05,0.03,-0.215),(0.08,0.005,0.08),"#2D3436",rot=(90,0,0)), P(C,"Cube",(0.16,0.42,-0.17),(0.05,0.4,0.03),"#6E2C00",rot=(0,0,-20))]
def shell():
    return [P(C,"Sphere",(0,0.15,-0.17),(0.42,0.46,0.22),"#27AE60"), P(C,"Sphere",(0,0.22,-0.27),(0.1,0.1,0.04),"#F1C40F"), P(C,"Sphere",(0.1,0.08,-0.25),(0.08,0.08,0.04),"#F1C40F"), P(C,"Sphere",(-0.1,0.08,-0.25),(0.08,0.08,0.04),"#F1C40F")]
def tanks():
    return [P(C,"Capsule",(0.08,0.16,-0.19),(0.13,0.2,0.13),"#ECF0F1"), P(C,"Capsule",(-0.08,0.16,-0.19),(0.13,0.2,0.13),"#ECF0F1"), P(C,"Cylinder",(0.08,0.39,-0.19),(0.05,0.03,0.05),"#E74C3C"), P(C,"Cylinder",(-0.08,0.39,-0.19),(0.05,0.03,0.05),"#E74C3C")]
def quiver():
    p=[P(C,"Cylinder",(0.06,0.18,-0.17),(0.13,0.22,0.13),"#8E5B3A",rot=(0,0,-20))]
    for i,(dx,c) in enumerate([(-0.03,"#E74C3C"),(0.0,"#F1C40F"),(0.03,"#3498DB")]):
        p.append(P(C,"Cube",(0.15+dx,0.45,-0.17),(0.02,0.12,0.05),c,rot=(0,0,-20)))
    return p
def wings(c, tip):
    return [P(C,"Cube",(0.22,0.28,-0.15),(0.42,0.2,0.02),c,rot=(0,-20,25)), P(C,"Cube",(-0.22,0.28,-0.15),(0.42,0.2,0.02),c,rot=(0,20,-25)),
            P(C,"Cube",(0.3,0.17,-0.16),(0.34,0.12,0.02),tip,rot=(0,-20,10)), P(C,"Cube",(-0.3,0.17,-0.16),(0.34,0.12,0.02),tip,rot=(0,20,-10))]
def cape(c, clasp):
    return [P(C,"Cube",(0,-0.12,-0.15),(0.44,0.7,0.02),c,rot=(-8,0,0)), P(C,"Sphere",(0.15,0.32,-0.02),(0.06,0.06,0.06),clasp), P(C,"Sphere",(-0.15,0.32,-0.02),(0.06,0.06,0.06),clasp)]
def butterfly():
    return [P(C,"Sphere",(0.18,0.3,-0.15),(0.3,0.26,0.02),"#A29BFE",rot=(0,-15,20)), P(C,"Sphere",(-0.18,0.3,-0.15),(0.3,0.26,0.02),"#A29BFE",rot=(0,15,-20)),
            P(C,"Sphere",(0.15,0.08,-0.15),(0.2,0.18,0.02),"#FD79A8",rot=(0,-15,-20)), P(C,"Sphere",(-0.15,0.08,-0.15),(0.2,0.18,0.02),"#FD79A8",rot=(0,15,20))]
def sword():
    return [P(C,"Cube",(0,0.15,-0.15),(0.06,0.6,0.03),"#2C3E50",rot=(0,0,35)), P(C,"Cube",(0.2,0.44,-0.15),(0.18,0.03,0.05),"#FFC300",rot=(0,0,35)), P(C,"Cube",(0.25,0.51,-0.15),(0.04,0.12,0.04),"#6E2C00",rot=(0,0,35))]
packs = [
  [ {}, {"parts": boxpack("#A0522D","#8B4513")}, {"parts": roundpack("#3498DB","#2471A3")}, {"parts": boxpack("#E74C3C","#C0392B")},
    {"parts": roundpack("#2ECC71","#27AE60")}, {"parts": drum("#E67E22","#ECF0F1")} ],
  [ {"parts": jetpack("#7F8C8D","#BDC3C7","#FF9F1A")}, {"parts": guitar()}, {"parts": shell()}, {"parts": tanks()}, {"parts": quiver()}, {"parts": boxpack("#6C5CE7","#FD79A8","#FD79A8")} ],
  [ {"parts": wings("#FFFFFF","#DFE6E9")}, {"parts": wings("#C0392B","#2C3E50")}, {"parts": jetpack("#FFC300","#F5B041","#48DBFB")}, {"parts": cape("#8E44AD","#FFC300")}, {"parts": butterfly()}, {"parts": sword()} ],
]
groups = []
for name, pages, yaw, center, height in [("OUTFITS", outfits, 200, 0.9, 2.2), ("HATS", hats, 205, 1.7, 1.02), ("PACKS", packs, 35, 1.2, 1.45)]:
    types = []
    idx = 0
    for t, page in zip(["COMMON", "RARE", "LEGENDARY"], pages):
        skins = []
        for s in page:
            d = {"prefsIndex": idx}; d.update(s); skins.append(d); idx += 1
        types.append({"type": t, "letters": t[0], "skins": skins})
    groups.append({"name": name, "types": types, "portraitYaw": yaw, "portraitCenter": center, "portraitHeight": height})
doc = {"type": "CustomizeSettings", "fields": {
    "customizeSkins": groups, "bgColor": "#0B0E1E66",
    "labelSprites": ["label_common", "label_rare", "label_legendary"],
    "activeBtnSpr": "skin_btn_active", "unactiveBtnSpr": "skin_btn_owned", "lockedBtnSpr": "skin_btn_locked",
    "character": "prefabs/runner.json", "portraitSize": 176}}
def dump(o, ind=0):
    return json.dumps(o, indent=1)

c = lambda o: json.dumps(o, separators=(", ", ": "))
out = ['{ "type": "CustomizeSettings",', '  "fields": {', '    "customizeSkins": [']
for gi, g in enumerate(groups):
    out.append('      { "name": %s, "portraitYaw": %s, "portraitCenter": %s, "portraitHeight": %s,' % (c(g["name"]), g["portraitYaw"], g["portraitCenter"], g["portraitHeight"]))
    out.append('        "types": [')
    for ti, t in enumerate(g["types"]):
        out.append('          { "type": %s, "letters": %s, "skins": [' % (c(t["type"]), c(t["letters"])))
        for si, s in enumerate(t["skins"]):
            out.append('              ' + c(s) + (',' if si < len(t["skins"]) - 1 else ''))
        out.append('            ] }' + (',' if ti < len(g["types"]) - 1 else ''))
    out.append('        ] }' + (',' if gi < len(groups) - 1 else ''))
out.append('    ],')
f = doc["fields"]
rest = [k for k in f if k != "customizeSkins"]
for i, k in enumerate(rest):
    out.append('    %s: %s%s' % (c(k), c(f[k]), ',' if i < len(rest) - 1 else ''))
out.append('  } }')
open(ROOT + "assets/skins/Skins.json", "w").write("\n".join(out) + "\n")

