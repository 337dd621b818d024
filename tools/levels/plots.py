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


def curve(summary, entry_of, path):
    """Both players' win rates over the levels, the aim, and each level's mechanics as marks below."""
    levels = [s["level"] for s in summary]
    fig, (top, marks) = plt.subplots(2, 1, figsize=(16, 7.5), sharex=True,
                                     gridspec_kw={"height_ratios": [3, 1.4]})
    top.plot(levels, [s["aim"] for s in summary], color="#888888", lw=1, ls="--", label="aim (expert)")
    top.fill_between(levels, [max(0, s["aim"] - design.BAND) for s in summary],
                     [min(1, s["aim"] + design.BAND) for s in summary], color="#dddddd", alpha=0.6, lw=0,
                     label="band")
    top.plot(levels, [s["expert_win"] for s in summary], color="#1f77b4", lw=1.6, marker="o", ms=3, label="expert")
    top.plot(levels, [s["novice_win"] for s in summary], color="#ff7f0e", lw=1.2, marker="o", ms=2.5, label="novice")
    outside = [s for s in summary if not s["in_band"]]
    top.scatter([s["level"] for s in outside], [s["expert_win"] for s in outside], s=60, facecolors="none",
                edgecolors="red", zorder=5, label="outside band")
    for first in range(1, design.LEVELS + 1, design.GROUP):
        top.axvline(first - 0.5, color="#cccccc", lw=0.6)
    top.axvline(60.5, color="black", lw=1.2)
    top.text(30, 1.04, "map part one", ha="center")
    top.text(90, 1.04, "map part two", ha="center")
    top.set_ylim(0, 1.1)
    top.set_ylabel("win rate")
    top.legend(loc="lower left", ncol=5, fontsize=8)
    names = list(design.MECHANICS)
    for s in summary:
        entry = entry_of[s["level"]]
        for name in entry["mechanics"]:
            first = name in entry.get("introduces", [])
            # A mechanic's first level gets a large outlined mark.
            marks.scatter(s["level"], names.index(name), s=40 if first else 14, color=MARK_COLOURS.get(name, "black"),
                          marker="s", edgecolors="black" if first else "none", linewidths=0.8)
    for first in range(1, design.LEVELS + 1, design.GROUP):
        marks.axvline(first - 0.5, color="#cccccc", lw=0.6)
    marks.set_yticks(range(len(names)))
    marks.set_yticklabels([design.MECHANICS[n] for n in names], fontsize=7)
    marks.set_ylim(-0.7, len(names) - 0.3)
    marks.invert_yaxis()
    marks.set_xlabel("level (large outlined mark: the mechanic's first level)")
    marks.set_xlim(0.5, design.LEVELS + 0.5)
    fig.suptitle("Difficulty curve: win rate per level and what each level brings")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def scores(rows, summary, path):
    """The expert's score distribution per level against the three star thresholds."""
    import plistlib
    from pathlib import Path
    resources = Path(__file__).resolve().parents[2] / "Resources"
    fig, axes = plt.subplots(2, 1, figsize=(16, 8))
    for ax, (first, last) in zip(axes, [(1, 60), (61, 120)]):
        levels = [s["level"] for s in summary if first <= s["level"] <= last]
        data = [[r["score"] for r in rows if r["level"] == lv and r["player"] == "expert"] for lv in levels]
        ax.boxplot(data, positions=levels, widths=0.6, whis=(10, 90), showfliers=False,
                   medianprops={"color": "#1f77b4"}, manage_ticks=False)
        for key, colour, label in (("score", "#cd7f32", "one star (score target)"), ("score1", "#a0a0a0", "two stars"),
                                   ("score2", "#d4af37", "three stars")):
            values = []
            for lv in levels:
                with open(resources / f"level{lv}.plist", "rb") as f:
                    values.append(int(plistlib.load(f)["target"].get(key, 0)))
            ax.scatter(levels, values, marker="_", s=120, color=colour, label=label, zorder=4)
        ax.set_yscale("log")
        ax.set_xlim(first - 1, last + 1)
        ticks = [first] + list(range(first + 4, last + 1, 5))
        ax.set_xticks(ticks)
        ax.set_xticklabels([str(t) for t in ticks])
        ax.set_ylabel("expert score")
        ax.legend(loc="upper left", fontsize=8, ncol=3)
    axes[1].set_xlabel("level")
    fig.suptitle("Expert scores per level (box: middle half, whiskers: 10th–90th percentile) and the star thresholds")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
