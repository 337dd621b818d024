"""Every picture, sprite sheet, particle file, font and sound the game loads,
with the recipe that draws or makes it.

DRAWINGS maps a drawing id to its recipe: "kind" (a drawing function of the
art modules), "size" [width, height] in pixels (twice the size in points) and
the kind's parameters. A name whose picture differs by language (the same
frame name in an English and a Chinese sheet) has two drawings, "name@en"
and "name@zh"; every other drawing id is the file or frame name itself.

FILES lists the pictures written as loose files: every drawing whose id is a
plain name, so a picture is found by file name as well as by frame name.
SHEETS maps a sheet file to its texture, its language and its frames.
"""

DRAWINGS = {}
SHEETS = {}
PARTICLES = {}
FONTS = {}
SOUNDS = {}


def pic(name, kind, w, h, **params):
    assert name not in DRAWINGS, name
    DRAWINGS[name] = dict(kind=kind, size=[w, h], **params)


def lang_pic(name, kind, w, h, en, zh, key="text", **params):
    """A picture whose frame name is the same in both languages' sheets."""
    for lang, value in (("en", en), ("zh", zh)):
        DRAWINGS[f"{name}@{lang}"] = dict(kind=kind, size=[w, h], lang=lang, **{key: value}, **params)


def suffixed(stem_en, stem_zh, kind, w, h, en, zh, key="text", **params):
    """A picture named per language ("_en"/"_cn", "_EN"/"_CH")."""
    pic(stem_en, kind, w, h, lang="en", **{key: en}, **params)
    pic(stem_zh, kind, w, h, lang="zh", **{key: zh}, **params)


def sheet(name, frames, lang=None):
    SHEETS[name] = dict(texture=name.replace(".plist", ".png"), lang=lang, frames=list(frames))


def lang_sheets(stem, frames, en="_EN", zh="_CN"):
    """A pair of sheets; "{x}" in a frame name becomes that sheet's picture suffix."""
    for lang, suffix, pic_suffix in (("en", en, "en"), ("zh", zh, "cn")):
        names = []
        for fr in frames:
            if "{X}" in fr:
                names.append(fr.replace("{X}", "EN" if lang == "en" else "CH"))
            else:
                names.append(fr.replace("{x}", pic_suffix))
        sheet(f"{stem}{suffix}.plist", names, lang)


COLOURS = {1: "red", 2: "yellow", 3: "blue", 4: "green", 5: "pink", 6: "white"}

# ------------------------------------------------------------------ board pieces
for c in range(1, 6):
    for k in range(1, 4):
        pic(f"pig_animt{c}_{k}.png", "pig", 84, 84, colour=c, blink=k)
pic("pig6.png", "pig", 84, 84, colour=6, blink=1)
for n in range(1, 4):
    pic(f"prop_{n}.png", "booster_piece", 84, 84, booster=n)
pic("fence.png", "fence", 88, 88)
pic("shihua.png", "stone_pig", 84, 84)
for n in range(1, 4):
    pic(f"stone{n}.png", "stone", 88, 88, hits=n)
for n in range(1, 16):
    pic(f"bizi{n}.png", "nose", 84, 84, number=n)
pic("rope.png", "rope", 84, 84)
pic("chain.png", "chain", 84, 84)

# ------------------------------------------------------------------ board effects
pic("effect.png", "effect", 120, 120)
for c in range(1, 7):
    for k in range(1, 5):
        pic(f"pig_run_{c}_{k}.png", "pig_run", 84, 84, colour=c, frame=k)
for k in range(1, 5):
    pic(f"pigfly{k}.png", "pig_fly", 140, 112, frame=k, colour=5)
pic("targetcombo.png", "combo", 64, 64)
pic("tip_board.png", "tip_board", 520, 260)
lang_pic("shijiandao.png", "title", 400, 100, "Time's up!", "时间到！", style="red", icon="clock")
lang_pic("yidongjieshu.png", "title", 400, 100, "Out of moves!", "步数用完！", style="blue", icon="moves")
lang_pic("nomoveleft.png", "title", 400, 100, "No move left", "无路可走", style="red", icon="lock")
pic("pause1.png", "button", 80, 80, colour="orange", icon="pause", shape="circle")
pic("pause2.png", "button", 80, 80, colour="orange", icon="pause", shape="circle", pressed=True)
pic("lang.png", "wave", 640, 1200)
pic("zhu1.png", "tumble_pig", 96, 96, colour=5)
pic("zhu2.png", "tumble_pig", 96, 96, colour=2)

# ------------------------------------------------------------------ particle textures
pic("particle_spark.png", "particle", 32, 32, shape="spark")
pic("particle_star.png", "particle", 48, 48, shape="star")
pic("particle_chip.png", "particle", 32, 32, shape="chip")
pic("particle_fiber.png", "particle", 32, 32, shape="fiber")

# ------------------------------------------------------------------ level HUD
for n in range(1, 4):
    pic(f"tipxing{n}.png", "star_badge", 72, 64, count=n)
pic("time.png", "plate", 112, 48, icon="clock", colour="blue", centred=True)
pic("move.png", "plate", 112, 48, icon="moves", colour="green", centred=True)
pic("score_tip1.png", "plate", 200, 52, icon="star", colour="orange")
for c, word in ((1, "red"), (2, "yellow"), (3, "blue"), (4, "green"), (5, "pink"), (6, "withe")):
    pic(f"target{word}pig.png", "pig_icon", 60, 60, colour=c)
for n in range(1, 4):
    pic(f"targetitem{n}.png", "booster_icon", 60, 60, booster=n)
pic("point.png", "glyph", 16, 16, glyph="dot")
pic("x.png", "glyph", 28, 28, glyph="times")
pic("-.png", "glyph", 28, 12, glyph="dash")
pic("4.png", "digit", 46, 64, char="4")
pic("5.png", "digit", 46, 64, char="5")
pic("number.png", "number_font", 460, 64, chars="0123456789", cell=[46, 64])

# ------------------------------------------------------------------ target checklist
pic("score_tip.png", "medal", 72, 72)
for c in range(1, 7):
    pic(f"tip{c}.png", "pig", 64, 64, colour=c, blink=1)
pic("target_radio.png", "radio", 40, 40)
pic("target_radio_f.png", "radio", 40, 40, filled=True)
for n in range(1, 4):
    pic(f"prop{n}.png", "booster_icon", 56, 56, booster=n)

# ------------------------------------------------------------------ dialogs
pic("choose_bg.png", "background", 640, 1280, scene="plain")
pic("bg.png", "background", 640, 1280, scene="menu")
pic("load.png", "background", 640, 960, scene="splash")
pic("bg_game.png", "game_board", 640, 830)
pic("bg_frame.png", "panel", 600, 840, style="wood")
pic("dibanxiao.png", "panel", 600, 720, style="sky")
pic("grass1.png", "grass", 640, 120, layer="front")
pic("grass2.png", "grass", 640, 160, layer="back")
pic("star_frame.png", "star_frame", 440, 180)
pic("star_l.png", "star", 112, 112, rot=-14)
pic("star_r.png", "star", 112, 112, rot=14)
pic("star_i.png", "star", 128, 128)
pic("score_frame.png", "field", 240, 68)
pic("props_bg.png", "slot", 140, 140)
prices = {1: 1, 2: 2, 3: 2}
for n in range(1, 4):
    pic(f"props{n}.png", "booster_icon", 100, 100, booster=n, price=prices[n])
pic("props_frame.png", "selection", 112, 112)
pic("coin.png", "coin", 52, 52)
pic("back1.png", "button", 76, 76, colour="orange", icon="back", shape="circle")
pic("back2.png", "button", 76, 76, colour="orange", icon="back", shape="circle", pressed=True)

lang_pic("best_score_tip.png", "title", 150, 56, "Best", "最高分", style="gold")
lang_pic("target_tip.png", "ribbon", 280, 72, "Targets", "过关目标", colour="red")
lang_pic("level_tip.png", "title", 200, 72, "Level", "关卡", style="gold")
for n, pressed in ((1, False), (2, True)):
    lang_pic(f"play{n}.png", "button", 240, 88, "Play", "开始", colour="green", icon="play", pressed=pressed)

suffixed("level_tip_en.png", "level_tip_cn.png", "title", 200, 72, "Level", "关卡", style="gold")
suffixed("target_tip_en.png", "target_tip_cn.png", "ribbon", 280, 72, "Targets", "过关目标", colour="red")
suffixed("shibai_en.png", "shibai_cn.png", "ribbon", 400, 96, "Level failed", "闯关失败", colour="navy")
for n, pressed in ((1, False), (2, True)):
    suffixed(f"retry{n}_en.png", f"retry{n}_cn.png", "button", 220, 84, "Retry", "再试一次", colour="orange",
             icon="retry", pressed=pressed)

suffixed("shengjijiangli_EN.png", "shengjijiangli_CH.png", "bonus", 560, 160, "Level bonus!", "升级奖励！",
         amount="+2")
for n, pressed in ((1, False), (2, True)):
    lang_pic(f"nextlevel{n}.png", "button", 200, 80, "Next", "下一关", colour="green", icon="next", pressed=pressed)
    lang_pic(f"share{n}.png", "button", 200, 80, "Share", "分享", colour="orange", icon="share", pressed=pressed)

# 48 points high: between the continue offer's checklist and its booster slots.
lang_pic("continuetime.png", "continue_offer", 400, 96, "seconds", "秒", icon="clock", amount="+10")
lang_pic("continuestep.png", "continue_offer", 400, 96, "moves", "步", icon="moves", amount="+5")
lang_pic("continue.png", "button", 220, 84, "Continue", "继续", colour="green", coins=5)
lang_pic("continue1.png", "button", 220, 84, "Continue", "继续", colour="green", coins=5, pressed=True)
lang_pic("end.png", "button", 220, 84, "End", "结束", colour="red")
lang_pic("end1.png", "button", 220, 84, "End", "结束", colour="red", pressed=True)

for n, pressed in ((1, False), (2, True)):
    lang_pic(f"button_back{n}.png", "button", 150, 80, "Resume", "继续", colour="green", icon="play",
             pressed=pressed)
    lang_pic(f"button_retry{n}.png", "button", 150, 80, "Retry", "重玩", colour="orange", icon="retry",
             pressed=pressed)
    lang_pic(f"button_menu{n}.png", "button", 150, 80, "Menu", "菜单", colour="blue", icon="home",
             pressed=pressed)
    lang_pic(f"button_share{n}.png", "button", 150, 80, "Share", "分享", colour="purple", icon="share",
             pressed=pressed)
suffixed("rush_en.png", "rush_cn.png", "title", 400, 100, "Time Rush", "限时冲刺", style="red", icon="clock")
suffixed("puzzle_en.png", "puzzle_cn.png", "title", 400, 100, "Moves Rush", "步数挑战", style="blue",
         icon="moves")
suffixed("pause_tip_en.png", "pause_tip_cn.png", "caption", 440, 160, "Game paused.\nTake a breather!",
         "游戏已暂停\n休息一下吧！")
pic("sound1.png", "button", 64, 64, colour="green", icon="sound_on", shape="circle")
pic("sound2.png", "button", 64, 64, colour="grey", icon="sound_off", shape="circle")
pic("music1.png", "button", 64, 64, colour="green", icon="music_on", shape="circle")
pic("music2.png", "button", 64, 64, colour="grey", icon="music_off", shape="circle")
pic("help1.png", "button", 80, 80, colour="blue", icon="question", shape="circle")
pic("help2.png", "button", 80, 80, colour="blue", icon="question", shape="circle", pressed=True)
pic("next1.png", "button", 160, 72, colour="green", icon="next")
pic("next2.png", "button", 160, 72, colour="green", icon="next", pressed=True)

lang_pic("best_scoretip.png", "title", 240, 72, "Best score", "最高分", style="gold")
lang_pic("zuigaolianji.png", "title", 240, 72, "Top combo", "最高连击", style="red")
for k in range(9):
    pic(f"newbest{k}.png", "new_best", 180, 150, frame=k)

# ------------------------------------------------------------------ main menu, settings
pic("title.png", "title_logo", 560, 220)
pic("pig_head.png", "pig_head", 100, 92, colour=5)
pic("wood.png", "signpost", 300, 480)
pic("cloud1.png", "cloud", 220, 110)
pic("cloud2.png", "cloud", 180, 90)
pic("cloud3.png", "cloud", 260, 120)
pic("windmill.png", "windmill", 320, 320)
pic("setting.png", "button", 96, 96, colour="blue", icon="gear", shape="circle")
pic("setting_s.png", "button", 96, 96, colour="blue", icon="gear", shape="circle", pressed=True)
MODES = {1: ("Levels", "闯关模式", "map", "#d2914c"), 2: ("Time Rush", "限时模式", "clock", "#c98b4a"),
         3: ("Moves", "步数模式", "moves", "#be8246")}
for n, (en, zh, ic, tint) in MODES.items():
    lang_pic(f"mode{n}.png", "plank", 260, 92, en, zh, icon=ic, tint=tint)
    lang_pic(f"mode{n}_s.png", "plank", 260, 92, en, zh, icon=ic, tint=tint, pressed=True)
pic("SignIn.png", "button", 100, 100, colour="teal", icon="sign_in", shape="circle")
pic("SignOut.png", "button", 100, 100, colour="teal", icon="sign_out", shape="circle")
pic("game.png", "button", 96, 96, colour="purple", icon="gamepad", shape="circle")
for stem, colour, ic in (("youku", "blue", "video"), ("youtube", "red", "video"), ("facebook", "navy", "people"),
                         ("twitter", "sky", "bubble"), ("xinlangweibo", "orange", "bubble_star")):
    pic(f"{stem}1.png", "button", 112, 112, colour=colour, icon=ic, shape="circle")
    pic(f"{stem}2.png", "button", 112, 112, colour=colour, icon=ic, shape="circle", pressed=True)
pic("back_1.png", "button", 76, 76, colour="orange", icon="back", shape="circle")
pic("back_2.png", "button", 76, 76, colour="orange", icon="back", shape="circle", pressed=True)

# ------------------------------------------------------------------ tutorial
CAPTIONS = [
    ("Swipe a pig into the gap.\nLine up three of a colour!", "把小猪滑进空位，\n三只同色连成一线就能消除！"),
    ("Push a whole line at once\nto clear two runs together!", "一次推动一整行或一整列，\n同时消除两组小猪！"),
    ("Clear next to stones to crack them.\nRopes and chains need extra clears.",
     "在石头旁消除就能把它击碎，\n绳子和锁链要多消除几次。"),
    ("New pigs drop from above.\nBring white pigs to the bottom row!", "新的小猪会从上方落下，\n把白猪送到最底行！"),
    ("Boosters: tap one on the board\nto set it off.", "道具：点击棋盘上的道具\n就能使用。"),
    ("Meet every target before\nthe moves or time run out.", "在步数或时间用完之前\n完成全部目标。"),
    ("Watch more videos of the game!", "观看更多游戏视频！"),
]
for i, (en, zh) in enumerate(CAPTIONS, 1):
    # Narrow enough to keep clear of the back button in the panel's top corner.
    lang_pic(f"bangzhu{i}.png", "caption", 420, 84, en, zh, card=False)
pic("fence1.png", "demo_fence", 472, 464)
pic("finger.png", "finger", 80, 100)
suffixed("daoju_en.png", "daoju_cn.png", "info_page", 480, 440, "Boosters", "道具", key="title", rows=None)
DRAWINGS["daoju_en.png"]["rows"] = [
    {"icon": "booster1", "text": "Square: clears the\n8 pigs around it"},
    {"icon": "booster2", "text": "Magic: clears every\npig of one colour"},
    {"icon": "booster3", "text": "Cross: clears its\nrow and column"},
]
DRAWINGS["daoju_cn.png"]["rows"] = [
    {"icon": "booster1", "text": "方块：消除周围\n的8只小猪"},
    {"icon": "booster2", "text": "魔法：消除同一\n颜色的全部小猪"},
    {"icon": "booster3", "text": "十字：消除所在\n的行和列"},
]
suffixed("mubiao_en.png", "mubiao_cn.png", "info_page", 480, 440, "Targets", "过关目标", key="title", rows=None)
DRAWINGS["mubiao_en.png"]["rows"] = [
    {"icon": "pigs", "text": "Clear pigs\nof a colour"},
    {"icon": "white", "text": "Bring white pigs\nto the bottom row"},
    {"icon": "combo", "text": "Reach a combo"},
    {"icon": "score", "text": "Reach the score"},
]
DRAWINGS["mubiao_cn.png"]["rows"] = [
    {"icon": "pigs", "text": "消除指定\n颜色的小猪"},
    {"icon": "white", "text": "把白猪送到\n最底行"},
    {"icon": "combo", "text": "达成连击"},
    {"icon": "score", "text": "达到目标分数"},
]

# ------------------------------------------------------------------ level map and chooser
for m in range(1, 13):
    pic(f"map{m}.png", "map", 640, 1067, part=1 if m <= 6 else 2, index=(m - 1) % 6)
pic("cover.png", "cover", 760, 1160)
pic("smoke.png", "smoke", 64, 64)
pic("pighead.png", "pig_head", 80, 76, colour=5, scarf=True)
pic("back_menu1.png", "button", 96, 96, colour="orange", icon="back", shape="circle")
pic("back_menu2.png", "button", 96, 96, colour="orange", icon="back", shape="circle", pressed=True)
pic("shitou1.png", "level_node", 88, 80, state="locked")
pic("shitou2.png", "level_node", 88, 80, state="current")
pic("shitou3.png", "level_node", 88, 80, state="passed")
for n in range(1, 4):
    pic(f"star{n}.png", "star_row", 96, 32, count=n)
pic("big_cloud1.png", "big_cloud", 400, 1000, side="left")
pic("big_cloud2.png", "big_cloud", 400, 1000, side="right")
suffixed("cloud_en.png", "cloud_cn.png", "banner", 640, 150, ["Passed", "Score", "Rank", "Beats"],
         ["已过关", "总分", "排名", "超越"], key="labels")
# Low enough that the first part's sign stays under the banner on 2:3 phones.
pic("map_part_1.png", "part_card", 580, 280, part=1)
pic("map_part_2.png", "part_card", 580, 280, part=2)
pic("map_lock.png", "map_lock", 580, 280)
suffixed("unlock_tip_en.png", "unlock_tip_cn.png", "ribbon", 440, 110, "Pass level 60\nto unlock",
         "通过第60关\n即可解锁", colour="navy")
suffixed("sailup_en.png", "sailup_cn.png", "part_sign", 220, 200, "Set Sail", "扬帆起航")
suffixed("mountains_en.png", "mountains_cn.png", "part_sign", 220, 200, "Over the Hills", "翻山越岭")

# ------------------------------------------------------------------ score-mode lobby
for n, pressed in ((1, False), (2, True)):
    suffixed(f"play{n}_en.png", f"play{n}_cn.png", "button", 240, 88, "Play", "开始", colour="green", icon="play",
             pressed=pressed)
suffixed("paihangbangdiban_en.png", "paihangbangdiban_cn.png", "leaderboard", 564, 624,
         {"ends": "Week ends in", "day": "d", "title": "This week's top ten"},
         {"ends": "本周剩余", "day": "天", "title": "本周排行榜"}, key="labels")
suffixed("mytop_en.png", "mytop_cn.png", "my_row", 392, 56, {"rank": "Rank", "best": "Best"},
         {"rank": "排名", "best": "最佳"}, key="labels")
# Small enough to stay on screen at the board's top left corner.
pic("top_flower.png", "corner_flower", 72, 72)
pic("touxiang.png", "avatar", 64, 64, colour=5)
pic("line.png", "separator", 484, 4)

import art_shapes  # noqa: E402,F401  (pictures resized to fit every phone shape)

# ------------------------------------------------------------------ sprite sheets
PIECES = ([f"pig_animt{c}_{k}.png" for c in range(1, 6) for k in range(1, 4)] + ["pig6.png"]
          + [f"prop_{n}.png" for n in range(1, 4)] + ["fence.png", "shihua.png"]
          + [f"stone{n}.png" for n in range(1, 4)] + [f"bizi{n}.png" for n in range(1, 16)]
          + ["rope.png", "chain.png"])
sheet("AnimtNode1.plist", PIECES)
sheet("AnimtNode.plist", ["effect.png"] + [f"pig_run_{c}_{k}.png" for c in range(1, 7) for k in range(1, 5)]
      + ["targetcombo.png"])
sheet("ComboFly.plist", [f"pigfly{k}.png" for k in range(1, 5)])
lang_sheets("EndTipNode", ["shijiandao.png", "yidongjieshu.png", "nomoveleft.png", "tip_board.png"])
sheet("GameTip.plist", [f"tipxing{n}.png" for n in range(1, 4)] + ["time.png", "move.png", "score_tip1.png"]
      + [f"target{w}pig.png" for w in ("red", "yellow", "blue", "green", "pink", "withe")]
      + [f"targetitem{n}.png" for n in range(1, 4)]
      + ["targetcombo.png", "point.png", "x.png", "4.png", "5.png", "score_tip.png"])
sheet("EnterLayer.plist", ["star_frame.png", "star_l.png", "star_r.png", "star_i.png", "score_frame.png",
                           "props_bg.png", "props1.png", "props2.png", "props3.png", "props_frame.png",
                           "coin.png", "back1.png", "back2.png"])
BEGIN_PART = ["best_score_tip.png", "target_tip.png", "level_tip.png", "play1.png", "play2.png",
              "level_tip_en.png", "level_tip_cn.png", "target_tip_en.png", "target_tip_cn.png",
              "shibai_en.png", "shibai_cn.png", "retry1_en.png", "retry2_en.png", "retry1_cn.png",
              "retry2_cn.png"]
lang_sheets("BeginLayer_Part", BEGIN_PART)
sheet("TipNode.plist", [f"tip{c}.png" for c in range(1, 7)] + [f"prop{n}.png" for n in range(1, 4)]
      + ["target_radio.png", "target_radio_f.png", "pig_animt1_1.png", "pig_animt2_1.png", "pig_animt5_1.png",
         "-.png", "x.png", "score_tip.png", "targetcombo.png"])
sheet("LevelNode.plist", ["shitou1.png", "shitou2.png", "shitou3.png", "star1.png", "star2.png", "star3.png"])
sheet("CloudNode.plist", ["big_cloud1.png", "big_cloud2.png"])
sheet("NewBest.plist", [f"newbest{k}.png" for k in range(9)])
lang_sheets("ButtonNode", ["setting.png", "setting_s.png", "mode1.png", "mode1_s.png", "mode2.png", "mode2_s.png",
                           "mode3.png", "mode3_s.png", "nextlevel1.png", "nextlevel2.png", "share1.png",
                           "share2.png"])
lang_sheets("Lose", ["continuetime.png", "continuestep.png", "continue.png", "continue1.png", "end.png",
                     "end1.png", "level_tip_{x}.png", "target_tip_{x}.png", "nextlevel1.png", "nextlevel2.png",
                     "share1.png", "share2.png"])
lang_sheets("WinNode", ["level_tip_{x}.png", "shengjijiangli_{X}.png", "nextlevel1.png", "nextlevel2.png",
                        "share1.png", "share2.png"])
lang_sheets("Pause", ["button_back1.png", "button_back2.png", "button_retry1.png", "button_retry2.png",
                      "button_menu1.png", "button_menu2.png", "rush_{x}.png", "puzzle_{x}.png",
                      "pause_tip_{x}.png", "level_tip_{x}.png", "sound1.png", "sound2.png", "music1.png",
                      "music2.png"])
sheet("HelpButton.plist", ["help1.png", "help2.png", "next1.png", "next2.png"])
lang_sheets("Mode2Board", ["button_menu1.png", "button_menu2.png", "button_retry1.png", "button_retry2.png",
                           "button_share1.png", "button_share2.png", "rush_{x}.png", "puzzle_{x}.png",
                           "best_scoretip.png", "zuigaolianji.png"])
sheet("MenuNode.plist", ["title.png", "pig_head.png", "wood.png", "cloud1.png", "cloud2.png", "cloud3.png"])
lang_sheets("Enter", ["play1_{x}.png", "play2_{x}.png", "paihangbangdiban_{x}.png", "mytop_{x}.png",
                      "top_flower.png", "touxiang.png", "line.png"], en="_EN", zh="_ZH")
sheet("AboutNode.plist", [f"{s}{n}.png" for s in ("youku", "youtube", "facebook", "twitter", "xinlangweibo")
                          for n in (1, 2)] + ["back_1.png", "back_2.png"])
lang_sheets("HelpNode", [f"bangzhu{i}.png" for i in range(1, 8)] + ["daoju_{x}.png", "mubiao_{x}.png",
                                                                    "finger.png"])

FILES = sorted(name for name in DRAWINGS if "@" not in name)

# ------------------------------------------------------------------ particle effects
# Positions are the emitter's; the game places the system. gravity y is up-positive.
_BURST = dict(duration=0.1, emitterType=0, angle=90.0, angleVariance=180.0, sourcePositionVariancex=6.0,
              sourcePositionVariancey=6.0, radialAcceleration=0.0, radialAccelVariance=0.0,
              tangentialAcceleration=0.0, tangentialAccelVariance=0.0, rotationStart=0.0,
              rotationStartVariance=180.0, rotationEnd=0.0, rotationEndVariance=360.0,
              startParticleSizeVariance=4.0, finishParticleSizeVariance=2.0, blendFuncSource=770,
              blendFuncDestination=771)


def particle(name, texture, **keys):
    PARTICLES[name] = dict(_BURST, textureFileName=texture, **keys)


def _colour(prefix, r, g, b, a):
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


for n, (tone, count) in {1: ((0.78, 0.74, 0.68), 12), 2: ((0.72, 0.73, 0.76), 16),
                         3: ((0.6, 0.65, 0.75), 20)}.items():
    particle(f"Stone{n}.plist", "particle_chip.png", maxParticles=count, particleLifespan=0.6,
             particleLifespanVariance=0.2, speed=150.0, speedVariance=60.0, gravityx=0.0, gravityy=-600.0,
             startParticleSize=16.0, finishParticleSize=8.0, **_colour("startColor", *tone, 1.0),
             **_colour("startColorVariance", 0.05, 0.05, 0.05, 0.0), **_colour("finishColor", *tone, 0.0),
             **_colour("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
particle("chain1.plist", "particle_fiber.png", maxParticles=14, particleLifespan=0.6, particleLifespanVariance=0.2,
         speed=110.0, speedVariance=40.0, gravityx=0.0, gravityy=-300.0, startParticleSize=18.0,
         finishParticleSize=10.0, **_colour("startColor", 0.89, 0.72, 0.47, 1.0),
         **_colour("startColorVariance", 0.05, 0.05, 0.05, 0.0), **_colour("finishColor", 0.8, 0.6, 0.35, 0.0),
         **_colour("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
particle("chain2.plist", "particle_spark.png", maxParticles=24, particleLifespan=0.5, particleLifespanVariance=0.2,
         speed=170.0, speedVariance=60.0, gravityx=0.0, gravityy=-250.0, startParticleSize=14.0,
         finishParticleSize=4.0, **_colour("startColor", 0.85, 0.88, 0.95, 1.0),
         **_colour("startColorVariance", 0.1, 0.1, 0.05, 0.0), **_colour("finishColor", 1.0, 0.85, 0.4, 0.0),
         **_colour("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
for name, count, spread in (("StarEmit_l.plist", 22, 150.0), ("StarEmit_r.plist", 22, 150.0),
                            ("StarEmit1.plist", 34, 180.0)):
    particle(name, "particle_star.png", maxParticles=count, particleLifespan=0.8, particleLifespanVariance=0.25,
             speed=180.0, speedVariance=70.0, gravityx=0.0, gravityy=-120.0, startParticleSize=30.0,
             finishParticleSize=6.0, **_colour("startColor", 1.0, 0.86, 0.3, 1.0),
             **_colour("startColorVariance", 0.0, 0.1, 0.2, 0.0), **_colour("finishColor", 1.0, 1.0, 0.9, 0.0),
             **_colour("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
PARTICLES["StarEmit_l.plist"]["angle"] = 120.0
PARTICLES["StarEmit_r.plist"]["angle"] = 60.0
PARTICLES["StarEmit_l.plist"]["angleVariance"] = 150.0
PARTICLES["StarEmit_r.plist"]["angleVariance"] = 150.0

# ------------------------------------------------------------------ fonts
FONTS = {
    "20thbold.ttf": dict(source=["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
                         package="fonts-dejavu-core", family="DejaVu Sans Bold",
                         licence="Bitstream Vera Fonts licence with DejaVu changes in the public domain",
                         copyright="/usr/share/doc/fonts-dejavu-core/copyright"),
    # Labels in "Verdana" show roster names and the player's "我": this font covers Latin and CJK,
    # and is the one to fall back on for any text the other font lacks.
    "Verdana.ttf": dict(source=["/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"],
                        package="fonts-wqy-microhei", family="WenQuanYi Micro Hei (Latin and CJK)",
                        licence="Apache License 2.0 or GPL-3 with the font embedding exception",
                        copyright="/usr/share/doc/fonts-wqy-microhei/copyright"),
}

# ------------------------------------------------------------------ sounds
# Every file is PCM WAV data; the audio player recognises it by its header.
SOUNDS = {
    "music.mp3": dict(recipe="music", seconds=8.0),
    "pig_touch.m4a": dict(recipe="touch"),
    "pig_move.ogg": dict(recipe="move"),
    "pig_clear.m4a": dict(recipe="clear"),
    "pig_down.m4a": dict(recipe="down"),
    "pig_wash.m4a": dict(recipe="wash"),
    "pig_clear_more.m4a": dict(recipe="clear_more"),
    "timeup.wav": dict(recipe="timeup"),
}

SAMPLE_RATE = 22050
