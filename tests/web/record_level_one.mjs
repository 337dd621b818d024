// Records a winning game of level 1 on the desktop build, for the browser
// tests to replay through the page's control function:
//   node tests/web/record_level_one.mjs   (writes tests/web/data/level1_win.json)
// A simple player: each move swipes a plain pig next to the alpha piece onto it.
import fs from 'node:fs';
import path from 'node:path';
import {DesktopGame, findByClass, root} from './lib.mjs';

const kBoardLeft = 48, kBoardBottom = 60, kPitch = 45;
const kAlphaTag = 38, kBatchTag = 30, kPlainPigLastTag = 10, kMoves = 20;

const cellOf = (node) => [Math.round((node.pos[0] - kBoardLeft) / kPitch), Math.round((node.pos[1] - kBoardBottom) / kPitch)];
const pointOf = ([x, y]) => [kBoardLeft + kPitch * x, kBoardBottom + kPitch * y];

function nextSwipe(layer, turn) {
  const alpha = layer.children.find((c) => c.tag === kAlphaTag);
  const batch = layer.children.find((c) => c.tag === kBatchTag);
  const gap = cellOf(alpha);
  const tags = new Map(batch.children.map((piece) => [cellOf(piece).join(), piece.tag]));
  const neighbours = [[gap[0] - 1, gap[1]], [gap[0] + 1, gap[1]], [gap[0], gap[1] + 1], [gap[0], gap[1] - 1]];
  // Turn through the neighbours so the game does not rock one pig back and forth.
  for (let i = 0; i < neighbours.length; ++i) {
    const from = neighbours[(i + turn) % neighbours.length];
    const tag = tags.get(from.join());
    if (tag !== undefined && tag <= kPlainPigLastTag) {
      const [fx, fy] = pointOf(from), [tx, ty] = pointOf(gap);
      return {op: 'swipe', from: [fx, fy], to: [(fx + tx) / 2, (fy + ty) / 2]};
    }
  }
  return null;
}

async function play(seed) {
  const game = new DesktopGame(['--seed', String(seed), '--level', '1', '--frame', '1170x2532']);
  const requests = [];
  const ask = (request) => { requests.push(request); return game.control(request); };
  await ask({op: 'step', seconds: 0.5});
  for (let move = 0; move < kMoves; ++move) {
    const tree = await game.control({op: 'tree'});
    if (tree.scene !== 'GameMode1') break;
    const swipe = nextSwipe(findByClass(tree.root, 'GameMode1'), move);
    if (!swipe) break;
    await ask(swipe);
    await ask({op: 'step', seconds: 4});
  }
  let scene = '';
  for (let i = 0; i < 20; ++i) {
    await ask({op: 'step', seconds: 1});
    scene = (await game.control({op: 'tree'})).scene;
    if (scene !== 'GameMode1') break;
  }
  const stars = (await game.control({op: 'store', get: 'star_num1', type: 'int'})).value;
  await game.quit();
  return {scene, stars, requests};
}

for (let seed = 1; seed <= 50; ++seed) {
  const result = await play(seed);
  console.log(`seed ${seed}: ${result.scene}, ${result.stars} stars`);
  if (result.scene === 'GameWinLayer') {
    const out = path.join(root, 'tests/web/data/level1_win.json');
    fs.writeFileSync(out, `${JSON.stringify({seed, level: 1, requests: result.requests}, null, 1)}\n`);
    console.log(`written ${out}`);
    break;
  }
}
