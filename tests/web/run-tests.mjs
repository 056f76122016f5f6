// The web page in Debian's Chromium, headless: the golden screens on the canvas pixel for
// pixel, a sprite painted with keys and the mouse whose download has the Linux build's
// bytes, opening a file through the picker and a picture dropped on the page, several
// files opened as one set, the save folder kept across a reload, a tab closed with
// unsaved changes, and the keys and mouse actions that the page keeps from the browser.
// `node run-tests.mjs SITE_DIR`; prints "N passed, N failed".
import puppeteer from 'puppeteer-core';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {readPng} from './png.mjs';
import {serve} from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const golden = join(here, '..', 'golden');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const namedKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Escape', 'Space']);
const wordsOf = (script) => script.split('\n').filter((line) => line && !line.startsWith('#'))
  .flatMap((line) => line.trim().split(/\s+/));
const paintedKeys = wordsOf(readFileSync(join(here, 'painted-sprite.keys'), 'utf8'));
const paintedBytes = readFileSync(join(here, 'painted-sprite.bas'));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function until(what, predicate, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

// Each test has a server of its own: another port is another origin, whose IndexedDB
// starts empty.
async function origin() {
  const server = await serve(site);
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

async function openPage(browser, url, deviceScaleFactor = 1) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720, deviceScaleFactor});
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  await page.goto(url);
  await programWaits(page);
  return page;
}

const programWaits = (page) =>
  page.waitForFunction(() => window.Module && Module.programWaits && Module.programWaits(), {timeout: 10000});

// A frame pixel's centre on the page, in CSS pixels.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height, frameWidth: canvas.width, frameHeight: canvas.height};
  });
  return [box.left + (x + 0.5) * box.width / box.frameWidth, box.top + (y + 0.5) * box.height / box.frameHeight];
}

// Real pointer events through the browser's input: the button pressed and released, a
// drag in several moves, one notch of the wheel.
async function mouseAction(page, action, numbers) {
  const at = numbers.split(',').map(Number);
  const [x, y] = await pagePoint(page, at[0], at[1]);
  await page.mouse.move(x, y);
  if (action === 'click' || action === 'rightclick') {
    const button = action === 'click' ? 'left' : 'right';
    await page.mouse.down({button});
    await page.mouse.up({button});
  } else if (action === 'drag') {
    const [toX, toY] = await pagePoint(page, at[2], at[3]);
    await page.mouse.down();
    await page.mouse.move(toX, toY, {steps: 5});
    await page.mouse.up();
  } else if (action === 'wheelup' || action === 'wheeldown') {
    await page.mouse.wheel({deltaY: action === 'wheelup' ? -100 : 100});
  } else {
    throw new Error(`no mouse action ${action}`);
  }
}

async function typeKeys(page, words) {
  for (const word of words) {
    const colon = word.indexOf(':');
    if (colon > 0) {
      await mouseAction(page, word.slice(0, colon), word.slice(colon + 1));
      await programWaits(page);
    } else if (namedKeys.has(word)) {
      await page.keyboard.press(word === 'Space' ? ' ' : word);
    } else {
      for (const character of word) await page.keyboard.press(character);
    }
  }
  await programWaits(page);
}

// The canvas as the screen shows it, against the golden frame at the canvas's scale:
// every screen pixel must be its frame pixel's colour.
async function canvasMismatch(page, name) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, scale: Number(canvas.dataset.scale)};
  });
  const expected = readPng(readFileSync(join(golden, `${name}.png`)));
  const clip = {x: box.x, y: box.y, width: box.width, height: box.height};
  // The screenshot has the screen's pixels, devicePixelRatio of them to a CSS pixel.
  const shot = readPng(Buffer.from(await page.screenshot({clip, type: 'png'})));
  if (shot.width !== expected.width * box.scale || shot.height !== expected.height * box.scale)
    return `the canvas shows ${shot.width}x${shot.height} screen pixels at scale ${box.scale}; the frame is ${expected.width}x${expected.height}`;
  let differing = 0, first = '';
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const want = expected.rgb(Math.floor(x / box.scale), Math.floor(y / box.scale));
      if (shot.rgb(x, y) !== want && differing++ === 0)
        first = ` (first at screen ${x},${y}: ${shot.rgb(x, y).toString(16)} for ${want.toString(16)})`;
    }
  return differing ? `${differing} screen pixels differ${first}` : '';
}

// Downloads land in a folder of the test's own.
async function downloadsTo(browser) {
  const folder = mkdtempSync(join(tmpdir(), 'sprite-web-downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return folder;
}

const downloaded = (folder, pattern) =>
  until(`a download named like ${pattern}`, () => readdirSync(folder).find((name) => pattern.test(name)));

// The keys of a short painting session, as the editor's golden screens were made: row by
// row, the colour reached with the bracket and brace keys before each painted cell.
function paintingKeys(picture, legend) {
  const keys = [];
  let colour = 0, cellX = 1, cellY = 1;
  picture.forEach((row, rowIndex) => [...row].forEach((symbol, columnIndex) => {
    if (symbol === '.') return;
    const x = columnIndex + 1, y = rowIndex + 1;
    for (; cellY < y; ++cellY) keys.push('ArrowDown');
    for (; cellX < x; ++cellX) keys.push('ArrowRight');
    for (; cellX > x; --cellX) keys.push('ArrowLeft');
    const target = legend[symbol];
    for (; colour + 10 <= target; colour += 10) keys.push('}');
    for (; colour - 10 >= target; colour -= 10) keys.push('{');
    for (; colour < target; ++colour) keys.push(']');
    for (; colour > target; --colour) keys.push('[');
    keys.push('Space');
  }));
  return keys;
}
const picture = ['..CCCC..', '.C....C.', 'C.E..E.C', 'C......C', '.C.DD.C.', '..CCCC..'];
const toEightBySix = ['x', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight',
                      'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];
const editorKeys = (menuKey, legend) =>
  [menuKey, ...toEightBySix, ...paintingKeys(picture, legend), 'ArrowUp', 'ArrowRight', ']'];
const upToAPaintedSprite = ['1', 'Space', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'Enter',
                            '}]]', 'Space', 'ArrowRight', '}}', 'Space', 'ArrowDown', '{[[', 'Space'];

const goldenScreens = [
  ['mode_menu', []],
  ['title_screen_screen13', ['1', 'x']],
  ['title_screen_screen12', ['2', 'x']],
  ['editor_screen13', editorKeys('1', {C: 40, E: 32, D: 44})],
  ['editor_screen12', editorKeys('2', {C: 12, E: 9, D: 14})],
  ['save_question', [...upToAPaintedSprite, 'Escape']],
];

const tests = [];
const test = (name, body) => tests.push({name, body});

// A high-DPI screen: the scale counts the screen's own pixels.
goldenScreens.push(['editor_screen13', goldenScreens[3][1], 2]);

for (const [name, keys, deviceScaleFactor = 1] of goldenScreens) {
  const where = deviceScaleFactor === 1 ? '' : ` at ${deviceScaleFactor} screen pixels to a CSS pixel`;
  test(`the canvas shows the golden screen ${name}${where}`, async (browser) => {
    const {server, url} = await origin();
    const page = await openPage(browser, url, deviceScaleFactor);
    await typeKeys(page, keys);
    const mismatch = await canvasMismatch(page, name);
    await page.close();
    server.close();
    check(mismatch === '', mismatch);
  });
}

test('a sprite painted with keys and the mouse downloads as the Linux build writes it, and a reload keeps it', async (browser) => {
  const folder = await downloadsTo(browser);
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  await typeKeys(page, paintedKeys);
  const name = await downloaded(folder, /^painted\.bas$/);
  check(readFileSync(join(folder, name)).equals(paintedBytes), 'the download differs from the Linux build\'s file');
  await page.waitForFunction(() => Module.filesStored());
  await page.reload();
  await programWaits(page);
  const kept = await page.evaluate(() => Array.from(FS.readFile('/sprites/painted.bas')));
  check(Buffer.from(kept).equals(paintedBytes), 'after the reload the save folder lacks the saved file');
  const listed = await page.$$eval('#saves li', (items) => items.map((item) => item.textContent));
  check(listed.includes('painted.bas'), `the page lists ${JSON.stringify(listed)}`);
  await page.close();
  server.close();
  rmSync(folder, {recursive: true});
});

test('a file opened through the picker keeps unsaved changes first and opens in the editor', async (browser) => {
  const folder = await downloadsTo(browser);
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  await typeKeys(page, ['1', 'x', 'Enter', ']', 'Space']);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-file')]);
  await chooser.accept([join(here, 'painted-sprite.bas')]);
  await downloaded(folder, /^sprite-recovered-\d{8}-\d{6}\.bas$/);
  await page.waitForFunction(() => document.getElementById('messages').textContent.includes('sprite-recovered-'));
  await programWaits(page);
  // Saved again at once, the opened sprite has the file's bytes.
  await typeKeys(page, ['Escape', 'y', 'Enter', 'again.bas', 'Enter']);
  const name = await downloaded(folder, /^again\.bas$/);
  check(readFileSync(join(folder, name)).equals(paintedBytes), 'the opened sprite saves other bytes');
  await page.close();
  server.close();
  rmSync(folder, {recursive: true});
});

test('a picture dropped on the page opens at the mode menu and saves as the Linux build converts it', async (browser) => {
  // painted-sprite.png is the Linux build's --convert of painted-sprite.bas, and its
  // --convert back gives the .bas again.
  const folder = await downloadsTo(browser);
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  const picture = readFileSync(join(here, 'painted-sprite.png')).toString('base64');
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], 'painted-sprite.png', {type: 'image/png'}));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  }, picture);
  await programWaits(page);
  await typeKeys(page, ['1', 'Escape', 'y', 'Enter', 'dropped.bas', 'Enter']);
  const name = await downloaded(folder, /^dropped\.bas$/);
  check(readFileSync(join(folder, name)).equals(paintedBytes), 'the dropped picture saves other bytes');
  await page.close();
  server.close();
  rmSync(folder, {recursive: true});
});

// Several files open as one set, as the command line opens them: a set's sprites are of
// one mode, so a file of the other mode after the first is refused with both names, which
// shows that both reached the program, in their order.
const twelve = 'SCREEN 12\r\nDATA 1 , 2 \r\nDATA 3 , 4 \r\nDIM pic( 2 , 2 )\r\n';
const refusedMessage = (first, second) =>
  `sprite-editor: ${second}: SCREEN 12, but '${first}' is SCREEN 13: the sprites of one set are of one mode`;

test('several files chosen in the picker open as one set', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  const folder = mkdtempSync(join(tmpdir(), 'sprite-web-open-'));
  writeFileSync(join(folder, 'other12.bas'), twelve);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-file')]);
  check(chooser.isMultiple(), 'the picker takes one file only');
  await chooser.accept([join(here, 'painted-sprite.bas'), join(folder, 'other12.bas')]);
  const expected = refusedMessage('/opened/painted-sprite.bas', '/opened/other12.bas');
  await until('the refusal', () => page.evaluate(() => document.getElementById('messages').textContent))
    .then((text) => check(text.includes(expected), `the page says ${JSON.stringify(text)}`));
  await page.close();
  server.close();
  rmSync(folder, {recursive: true});
});

test('several files dropped on the page open as one set, two of one name too', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  await page.evaluate((first, second) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([first], 'a.bas'));
    transfer.items.add(new File([second], 'a.bas'));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  }, paintedBytes.toString('latin1'), twelve);
  const expected = refusedMessage('/opened/a.bas', '/opened/1/a.bas');
  await until('the refusal', () => page.evaluate(() => document.getElementById('messages').textContent))
    .then((text) => check(text.includes(expected), `the page says ${JSON.stringify(text)}`));
  await page.close();
  server.close();
});

test('closing the tab with unsaved changes asks, and leaves a recovery file the next visit has', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  // The painted sprite, not saved.
  await typeKeys(page, paintedKeys.slice(0, paintedKeys.indexOf('Escape')));
  let asked = false;
  page.on('dialog', async (dialog) => {
    asked = dialog.type() === 'beforeunload';
    await dialog.accept();
  });
  const closed = new Promise((done) => page.once('close', done));
  await page.close({runBeforeUnload: true});
  await closed;
  check(asked, 'the browser did not ask before leaving');
  const next = await openPage(browser, url);
  const files = await next.evaluate(() => FS.readdir('/sprites').filter((name) => name.startsWith('sprite-recovered-')));
  check(files.length === 1, `the save folder holds ${JSON.stringify(files)}`);
  const bytes = await next.evaluate((name) => Array.from(FS.readFile('/sprites/' + name)), files[0]);
  check(Buffer.from(bytes).equals(paintedBytes), 'the recovery file does not hold the sprite');
  await next.close();
  server.close();
});

// The keys of a set of sprites, which a browser has uses of its own for: scrolling,
// the history, a bookmark, printing. Each keydown reaches the program with its modifiers
// (Ctrl 1, Alt 2, the left Alt key alone 8) and does nothing else in the page.
const setKeys = [
  [[], 'PageDown', 0], [[], 'PageUp', 0], [['Alt'], 'PageDown', 2 | 8], [['Alt'], 'PageUp', 2 | 8],
  [[], 'Insert', 0], [['Control'], 'KeyD', 1], [['Control'], 'Delete', 1], [[], 'F2', 0],
  [['Alt'], 'ArrowRight', 2 | 8], [['Alt'], 'ArrowLeft', 2 | 8], [['Alt'], 'ArrowDown', 2 | 8],
  [['Alt'], 'ArrowUp', 2 | 8], [['Control'], 'KeyP', 1],
];

test('the keys of a set of sprites reach the program and nothing else in the page', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  // A page behind this one, for the history keys to go back to.
  await page.evaluate(() => history.pushState({}, '', '#set-keys'));
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => {
      if (!['Alt', 'Control'].includes(event.key))
        keysSeen.push({code: event.code, prevented: event.defaultPrevented});
    });
    window.keysPushed = [];
    const push = spriteDevice.push;
    spriteDevice.push = (event) => {
      if (event.code) keysPushed.push({code: event.code, modifiers: event.modifiers});
      push(event);
    };
  });
  // At the mode menu, which takes none of these keys.
  for (const [modifiers, code] of setKeys) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(code);
    for (const modifier of modifiers) await page.keyboard.up(modifier);
  }
  await programWaits(page);
  const state = await page.evaluate(() =>
    ({seen: keysSeen, pushed: keysPushed, hash: location.hash, scrolled: window.scrollY + window.scrollX}));
  await page.close();
  server.close();
  const name = ([modifiers, code]) => [...modifiers, code].join('+');
  const expected = setKeys.map(([, code, modifiers]) => ({code, modifiers}));
  check(JSON.stringify(state.pushed) === JSON.stringify(expected),
        `the program got ${JSON.stringify(state.pushed)}`);
  const kept = setKeys.filter((key, i) => !(state.seen[i] && state.seen[i].prevented));
  check(state.seen.length === setKeys.length && kept.length === 0,
        `the page left ${kept.map(name).join(', ')} to the browser (${JSON.stringify(state.seen)})`);
  check(state.hash === '#set-keys' && state.scrolled === 0, `the page went to "${state.hash}", scrolled ${state.scrolled}`);
});

// The keys of the mark, the shapes, copy and paste, the colour swap and the zoom, most of
// which a browser has uses of its own for: the address bar, reloading, search, the page's
// zoom. At the mode menu, which takes none of them and shows what it showed.
const toolKeys = [
  [['Control'], 'KeyB', 1], [['Control'], 'KeyL', 1], [['Control'], 'KeyR', 1], [['Control', 'Shift'], 'KeyR', 1 | 4],
  [['Control'], 'KeyE', 1], [['Control', 'Shift'], 'KeyE', 1 | 4], [['Control'], 'Insert', 1],
  [['Shift'], 'Insert', 4], [['Shift'], 'Delete', 4], [['Alt'], 'KeyC', 2 | 8], [['Control'], 'Minus', 1],
  [['Control'], 'Equal', 1], [['Control', 'Shift'], 'Equal', 1 | 4], [['Control'], 'NumpadSubtract', 1],
  [['Control'], 'NumpadAdd', 1],
];

test('the keys of the shapes and the zoom reach the program and nothing else in the page', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  await page.evaluate(() => {
    window.stillThisPage = true;
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => {
      if (!['Alt', 'Control', 'Shift'].includes(event.key))
        keysSeen.push({code: event.code, prevented: event.defaultPrevented});
    });
    window.keysPushed = [];
    const push = spriteDevice.push;
    spriteDevice.push = (event) => {
      if (event.code) keysPushed.push({code: event.code, modifiers: event.modifiers});
      push(event);
    };
  });
  for (const [modifiers, code] of toolKeys) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(code);
    for (const modifier of modifiers) await page.keyboard.up(modifier);
  }
  await programWaits(page);
  const state = await page.evaluate(() => ({
    seen: keysSeen, pushed: keysPushed, same: window.stillThisPage === true,
    zoom: window.devicePixelRatio * window.visualViewport.scale,
  }));
  const mismatch = await canvasMismatch(page, 'mode_menu');
  await page.close();
  server.close();
  const name = ([modifiers, code]) => [...modifiers, code].join('+');
  const expected = toolKeys.map(([, code, modifiers]) => ({code, modifiers}));
  check(JSON.stringify(state.pushed) === JSON.stringify(expected), `the program got ${JSON.stringify(state.pushed)}`);
  const kept = toolKeys.filter((key, i) => !(state.seen[i] && state.seen[i].prevented));
  check(state.seen.length === toolKeys.length && kept.length === 0,
        `the page left ${kept.map(name).join(', ')} to the browser (${JSON.stringify(state.seen)})`);
  check(state.same && state.zoom === 1, `the page was reloaded (${!state.same}) or zoomed to ${state.zoom}`);
  check(mismatch === '', `the mode menu changed: ${mismatch}`);
});

// Shift and Ctrl with the mouse, the middle button and a right drag: each event reaches
// the program with the modifiers held, and the browser neither zooms the page on
// Ctrl+wheel, nor shows its menu, nor scrolls or pastes with the middle button.
test('mouse events carry Shift and Ctrl, and the wheel and the buttons do nothing else in the page', async (browser) => {
  const {server, url} = await origin();
  const page = await openPage(browser, url);
  await page.evaluate(() => {
    window.mouseSeen = [];
    for (const type of ['wheel', 'contextmenu', 'mousedown', 'auxclick'])
      window.addEventListener(type, (event) =>
        mouseSeen.push({type, button: event.button, prevented: event.defaultPrevented}));
    window.mousePushed = [];
    const push = spriteDevice.push;
    spriteDevice.push = (event) => {
      if (event.mouse !== undefined) {
        const last = mousePushed[mousePushed.length - 1];
        const line = `${event.mouse} ${event.button} ${event.modifiers}`;
        // A drag's moves, however many the browser sends, as one line.
        if (!(event.mouse === 2 && last === line)) mousePushed.push(line);
      }
      push(event);
    };
  });
  const [x, y] = await pagePoint(page, 100, 100);
  const [toX, toY] = await pagePoint(page, 140, 120);
  await page.mouse.move(x, y);
  await page.keyboard.down('Shift');
  await page.mouse.down();
  await page.mouse.move(toX, toY, {steps: 3});
  await page.mouse.up();
  await page.keyboard.up('Shift');
  await page.keyboard.down('Control');
  await page.mouse.wheel({deltaY: -100});
  await page.mouse.wheel({deltaY: 100});
  await page.mouse.down();
  await page.mouse.up();
  await page.keyboard.up('Control');
  await page.mouse.down({button: 'middle'});
  await page.mouse.up({button: 'middle'});
  await page.mouse.down({button: 'right'});
  await page.mouse.move(x, y, {steps: 3});
  await page.mouse.up({button: 'right'});
  await programWaits(page);
  const state = await page.evaluate(() => ({
    seen: mouseSeen, pushed: mousePushed, zoom: window.devicePixelRatio * window.visualViewport.scale,
    scrolled: window.scrollX + window.scrollY,
  }));
  await page.close();
  server.close();
  // Kind (press 0, release 1, move 2, wheel up 3, down 4), button (left 1, middle 2,
  // right 3), modifiers (Ctrl 1, Shift 4).
  const expected = ['0 1 4', '2 0 4', '1 1 4', '3 0 1', '4 0 1', '0 1 1', '1 1 1', '0 2 0', '1 2 0', '0 3 0',
                    '2 0 0', '1 3 0'];
  check(JSON.stringify(state.pushed) === JSON.stringify(expected), `the program got ${JSON.stringify(state.pushed)}`);
  // Only the middle button has actions of its own at mousedown and auxclick.
  const left = state.seen.filter((event) =>
    !event.prevented && (['wheel', 'contextmenu'].includes(event.type) || event.button === 1));
  check(left.length === 0, `the page left ${JSON.stringify(left)} to the browser`);
  const seen = (type, button) => state.seen.some((event) => event.type === type && event.button === button);
  check(seen('wheel', 0) && seen('contextmenu', 2) && seen('auxclick', 1),
        `the browser sent only ${JSON.stringify(state.seen)}`);
  check(state.zoom === 1 && state.scrolled === 0, `the page zoomed to ${state.zoom}, scrolled ${state.scrolled}`);
});

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--force-color-profile=srgb'],
});
let passed = 0, failed = 0;
for (const {name, body} of tests) {
  try {
    await body(browser);
    ++passed;
    console.log(`ok: ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED: ${name}: ${error.message}`);
  }
}
await browser.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
