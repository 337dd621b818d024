"""The level report's pictures, drawn with matplotlib from the lab's measurements."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import design  # noqa: E402

MARK_COLOURS = {
    "score": "#999999", "colour": "#d62728", "stone1": "#8c564b", "stone2": "#a0522d", "stone3": "#5c3317",
    "fence": "#7f7f7f", "rope": "#bcbd22", "chain": "#17becf", "white": "#c7c7c7", "count": "#9467bd",
    "combo": "#ff7f0e", "amount": "#e377c2", "props1": "#2ca02c", "timed": "#1f77b4",
}
PLAYER_COLOURS = {"casual": "#2ca02c", "expert": "#1f77b4", "novice": "#ff7f0e"}


def curve(summary, path):
    """The casual player's win rate and aim first, then the expert's and the novice's, and the
    mechanics each level file holds as marks below."""
    levels = [s["level"] for s in summary]
    fig, (top, marks) = plt.subplots(2, 1, figsize=(16, 7.5), sharex=True,
                                     gridspec_kw={"height_ratios": [3, 1.4]})
    top.fill_between(levels, [max(0, s["aim"] - design.BAND) for s in summary],
                     [min(1, s["aim"] + design.BAND) for s in summary], color="#dddddd", alpha=0.6, lw=0,
                     label="casual band")
    top.plot(levels, [s["aim"] for s in summary], color="#888888", lw=1, ls="--", label="casual aim")
    for player, width in (("casual", 1.8), ("expert", 1.2), ("novice", 0.9)):
        rates = [s[f"{player}_win"] for s in summary]
        errors = [[r - s[f"{player}_low"] for r, s in zip(rates, summary)],
                  [s[f"{player}_high"] - r for r, s in zip(rates, summary)]]
        top.errorbar(levels, rates, yerr=errors, color=PLAYER_COLOURS[player], lw=width, marker="o", ms=3,
                     elinewidth=0.6, capsize=0, label=f"{player} (95% interval)")
    outside = [s for s in summary if not s["in_band"]]
    top.scatter([s["level"] for s in outside], [s["casual_win"] for s in outside], s=70, facecolors="none",
                edgecolors="red", zorder=5, label="misses a goal")
    for first in range(1, design.LEVELS + 1, design.GROUP):
        top.axvline(first - 0.5, color="#cccccc", lw=0.6)
    top.axvline(60.5, color="black", lw=1.2)
    top.text(30, 1.04, "map part one", ha="center")
    top.text(90, 1.04, "map part two", ha="center")
    top.set_ylim(0, 1.1)
    top.set_ylabel("win rate")
    top.legend(loc="lower left", ncol=6, fontsize=8)
    names = list(design.MECHANICS)
    seen = set()
    for s in summary:
        for name in s["mechanics"].split("+"):
            first = name not in seen and name != "score"
            seen.add(name)
            # A mechanic's first level gets a large outlined mark.
            marks.scatter(s["level"], names.index(name), s=40 if first else 14, color=MARK_COLOURS.get(name, "black"),
                          marker="s", edgecolors="black" if first else "none", linewidths=0.8)
    for first in range(1, design.LEVELS + 1, design.GROUP):
        marks.axvline(first - 0.5, color="#cccccc", lw=0.6)
    marks.set_yticks(range(len(names)))
    marks.set_yticklabels([design.MECHANICS[n] for n in names], fontsize=7)
    marks.set_ylim(-0.7, len(names) - 0.3)
    marks.invert_yaxis()
    marks.set_xlabel("level (marks read from the level files; large outlined mark: the mechanic's first level)")
    marks.set_xlim(0.5, design.LEVELS + 0.5)
    fig.suptitle("Difficulty curve: win rate per level (casual player: the design's aim) and what each level brings")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def scores(rows, summary, path):
    """The casual player's and the expert's scores per level against the three star thresholds."""
    fig, axes = plt.subplots(2, 1, figsize=(16, 8))
    for ax, (first, last) in zip(axes, [(1, 60), (61, 120)]):
        part = [s for s in summary if first <= s["level"] <= last]
        levels = [s["level"] for s in part]
        for player, shift in (("casual", -0.2), ("expert", 0.2)):
            data = [[r["score"] for r in rows if r["level"] == lv and r["player"] == player] for lv in levels]
            ax.boxplot(data, positions=[lv + shift for lv in levels], widths=0.35, whis=(10, 90), showfliers=False,
                       medianprops={"color": PLAYER_COLOURS[player]},
                       boxprops={"color": PLAYER_COLOURS[player]}, whiskerprops={"color": PLAYER_COLOURS[player]},
                       capprops={"color": PLAYER_COLOURS[player]}, manage_ticks=False)
            ax.plot([], [], color=PLAYER_COLOURS[player], label=f"{player} scores")
        for key, colour, label in (("score", "#cd7f32", "one star (score target)"), ("score1", "#707070", "two stars"),
                                   ("score2", "#d4af37", "three stars")):
            ax.scatter(levels, [s[key] for s in part], marker="_", s=120, color=colour, label=label, zorder=4)
        ax.set_ylim(bottom=0)
        ax.set_xlim(first - 1, last + 1)
        ticks = [first] + list(range(first + 4, last + 1, 5))
        ax.set_xticks(ticks)
        ax.set_xticklabels([str(t) for t in ticks])
        ax.set_ylabel("score")
        ax.legend(loc="upper left", fontsize=8, ncol=5)
    axes[1].set_xlabel("level")
    fig.suptitle("Scores per level (box: middle half, whiskers: 10th–90th percentile) and the star thresholds")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def coins(coins_after, path):
    """The coins a casual player holds after each level: median, middle half and 10th–90th percentile."""
    def q(values, share):
        values = sorted(values)
        return values[min(len(values) - 1, int(share * (len(values) - 1) + 0.5))]
    levels = sorted(coins_after)
    fig, ax = plt.subplots(figsize=(12, 4.5))
    ax.fill_between(levels, [q(coins_after[lv], 0.1) for lv in levels], [q(coins_after[lv], 0.9) for lv in levels],
                    color="#2ca02c", alpha=0.15, lw=0, label="10th–90th percentile")
    ax.fill_between(levels, [q(coins_after[lv], 0.25) for lv in levels], [q(coins_after[lv], 0.75) for lv in levels],
                    color="#2ca02c", alpha=0.3, lw=0, label="middle half")
    ax.plot(levels, [q(coins_after[lv], 0.5) for lv in levels], color="#2ca02c", marker="o", ms=3, label="median")
    ax.axhline(5, color="#d62728", lw=0.8, ls="--", label="a continue's price")
    for first in range(1, max(levels) + 1, design.GROUP):
        ax.axvline(first - 0.5, color="#cccccc", lw=0.6)
    ax.set_ylim(bottom=0)
    ax.set_xlim(0.5, max(levels) + 0.5)
    ax.set_xlabel("level")
    ax.set_ylabel("coins after the level")
    ax.legend(loc="upper right", fontsize=8)
    ax.set_title("Coins of a casual player who continues once whenever a level is lost and the coins allow")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
