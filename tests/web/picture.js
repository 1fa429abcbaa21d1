// What the browser test reads from the canvas: RGBA pixels (top row first) and the board's cells, each
// told apart by the dominant hue of its cat (red, yellow, green, blue, purple) or null when none is there.
'use strict';

// The 480 x 800 layout's board: ten columns of 48 pixels from the left edge, row 0 at the bottom.
const BOARD = {
  cell: 48,
  centre(col, row) { return { x: 24 + 48 * col, y: 800 - 24 - 48 * row }; }
};
// The score display's digits.
const SCORE = { x0: 110, y0: 112, x1: 370, y1: 158 };
const KINDS = ['red', 'yellow', 'green', 'blue', 'purple'];

function hueKind(r, g, b) {
  const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
  if (max < 170 || d < 45) return null;  // dark or grey: the board's background, outlines, eyes
  let h;
  if (max === r) h = ((g - b) / d + 6) % 6;
  else if (max === g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h *= 60;
  if (h < 25 || h >= 330) return 'red';
  if (h < 75) return 'yellow';
  if (h < 170) return 'green';
  if (h < 245) return 'blue';
  return 'purple';
}

class Picture {
  // Positions are given in the 480 x 800 layout; a wider profile's picture (720 x 1280) is read through its
  // board's scale, anchored at the bottom as the board is (the board's reads hold; the score's do not).
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
    this.scale = width / 480;
  }

  pixel(x, y) {
    if (this.scale !== 1) {
      x *= this.scale;
      y = this.height - (800 - y) * this.scale;
    }
    const i = (Math.round(y) * this.width + Math.round(x)) * 4;
    return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
  }

  // The mean colour of a square patch.
  patch(x, y, half = 3) {
    const sum = [0, 0, 0];
    let n = 0;
    for (let dy = -half; dy <= half; dy++) {
      for (let dx = -half; dx <= half; dx++) {
        const p = this.pixel(x + dx, y + dy);
        for (let c = 0; c < 3; c++) sum[c] += p[c];
        n++;
      }
    }
    return sum.map((v) => v / n);
  }

  meanBrightness() {
    let sum = 0;
    for (let i = 0; i < this.rgba.length; i += 4) sum += (this.rgba[i] + this.rgba[i + 1] + this.rgba[i + 2]) / 3;
    return sum / (this.rgba.length / 4);
  }

  isPink(x, y) {
    const [r, g, b] = this.patch(x, y);
    return r > 180 && r - g > 60 && b > 60;
  }

  isGrey(x, y) {
    const [r, g, b] = this.patch(x, y);
    return Math.max(r, g, b) - Math.min(r, g, b) < 30;
  }

  isLight(x, y) {
    const [r, g, b] = this.patch(x, y);
    return (r + g + b) / 3 > 100;
  }

  // The kind of cat in a cell: the hue most of its bright, saturated pixels share (at least a quarter).
  kindAt(col, row) {
    const { x, y } = BOARD.centre(col, row);
    const votes = {};
    let total = 0;
    for (let dy = -14; dy <= 14; dy += 2) {
      for (let dx = -14; dx <= 14; dx += 2) {
        const kind = hueKind(...this.pixel(x + dx, y + dy));
        total++;
        if (kind) votes[kind] = (votes[kind] || 0) + 1;
      }
    }
    let best = null;
    for (const k of KINDS) if (votes[k] && (!best || votes[k] > votes[best])) best = k;
    return best && votes[best] >= total / 4 ? best : null;
  }

  // The hundred cells, row by row from the bottom.
  board() {
    const cells = [];
    for (let row = 0; row < 10; row++) for (let col = 0; col < 10; col++) cells.push(this.kindAt(col, row));
    return cells;
  }

  // Two neighbouring cells of one kind: a group the game lets the player clear.
  findPair() {
    const cells = this.board();
    const at = (c, r) => cells[r * 10 + c];
    for (let row = 0; row < 10; row++) {
      for (let col = 0; col < 10; col++) {
        const k = at(col, row);
        if (!k) continue;
        if (col + 1 < 10 && at(col + 1, row) === k) return [{ col, row }, { col: col + 1, row }];
        if (row + 1 < 10 && at(col, row + 1) === k) return [{ col, row }, { col, row: row + 1 }];
      }
    }
    return null;
  }

  // The groups of two or more neighbouring cats of one kind, largest first (each a list of cells).
  groups() {
    const cells = this.board();
    const seen = new Array(100).fill(false);
    const found = [];
    for (let start = 0; start < 100; start++) {
      if (seen[start] || !cells[start]) continue;
      const group = [];
      const stack = [start];
      seen[start] = true;
      while (stack.length) {
        const i = stack.pop();
        group.push({ col: i % 10, row: Math.floor(i / 10) });
        const col = i % 10, row = Math.floor(i / 10);
        for (const [c, r] of [[col - 1, row], [col + 1, row], [col, row - 1], [col, row + 1]]) {
          const j = r * 10 + c;
          if (c < 0 || c > 9 || r < 0 || r > 9 || seen[j] || cells[j] !== cells[start]) continue;
          seen[j] = true;
          stack.push(j);
        }
      }
      if (group.length >= 2) found.push(group);
    }
    return found.sort((a, b) => b.length - a.length);
  }

  boardDiffers(other) {
    const a = this.board(), b = other.board();
    return a.some((k, i) => k !== b[i]);
  }

  // The digits' pixels differ beyond noise.
  scoreDiffers(other) {
    let changed = 0;
    for (let y = SCORE.y0; y < SCORE.y1; y++) {
      for (let x = SCORE.x0; x < SCORE.x1; x++) {
        const p = this.pixel(x, y), q = other.pixel(x, y);
        if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 90) changed++;
      }
    }
    return changed > 40;
  }
}

module.exports = { Picture, BOARD, SCORE };
