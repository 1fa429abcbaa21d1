// The page's host: the methods the game's bridge calls (the same names as the Java host's static
// methods), answered as a browser can: the channel from the address, the language from the browser,
// sandbox purchases that succeed after a short delay, alerts as a page overlay, links in a new tab.
'use strict';

var fizzletPage = (function() {
  var overlay = document.getElementById('overlay');
  var queue = [];

  function showNext() {
    if (overlay.classList.contains('shown') || queue.length === 0) return;
    var a = queue.shift();
    overlay.querySelector('h2').textContent = a.title;
    overlay.querySelector('p').textContent = a.message;
    var button = overlay.querySelector('button');
    button.textContent = a.button || 'OK';
    overlay.classList.add('shown');
    button.focus();
  }
  overlay.querySelector('button').addEventListener('click', function() {
    overlay.classList.remove('shown');
    showNext();
  });

  // Only web addresses leave the page, each in a new tab that cannot reach back into this one.
  function openLink(url) {
    var text = String(url || '');
    if (!/^https?:\/\//i.test(text)) {
      console.warn('fizzlet host: not opening a link that is not http or https');
      return;
    }
    window.open(text, '_blank', 'noopener,noreferrer');
  }

  // The game is called back between frames, never inside one.
  function later(ms, fn) { setTimeout(fn, ms); }
  function game(name, types, args) {
    if (typeof Module === 'undefined' || !Module.ccall) return;
    Module.ccall(name, null, types, args);
    // An answer may change the picture of a game at rest: its loop looks again.
    if (Module._fizzlet_page_wake) Module._fizzlet_page_wake();
  }

  var params = new URLSearchParams(window.location.search);
  var channel = parseInt(params.get('channel') || '0', 10);

  return {
    showAlert: function(title, message, button) {
      queue.push({ title: String(title), message: String(message), button: String(button) });
      showNext();
    },
    openLink: openLink,
    channel: isFinite(channel) ? channel : 0,
    purchaseDelayMs: 800,
    purchases: [],
    later: later,
    game: game
  };
})();

window.fizzletHost = {
  setupThirdSDKStatic: function() {},
  showInterstitialAdStatic: function() { return false; },
  openRateUrl: function() {},
  mailSupport: function() {},
  gameExit: function() {},
  showFreeFishWallStatic: function() {},
  getChannel: function() { return fizzletPage.channel; },
  getAppVersion: function() { return Module.fizzletVersion || ''; },
  showAlertStatic: function(title, message, button) { fizzletPage.showAlert(title, message, button); },
  // Sandbox billing: every purchase succeeds after a short delay.
  purchaseProductStatic: function(productId) {
    fizzletPage.purchases.push(productId);
    fizzletPage.later(fizzletPage.purchaseDelayMs, function() {
      fizzletPage.game('fizzlet_host_didPurchaseProduct', ['string'], [productId]);
    });
  },
  // The game shows its catalogue's own prices and ignores the answer.
  requestLocalizedPrice: function() {},
  openUrl: function(url) { fizzletPage.openLink(url); },
  openAppStore: function(appId) {
    fizzletPage.openLink('https://play.google.com/store/apps/details?id=' + encodeURIComponent(String(appId)));
  },
  isInstalledApp: function() { return false; },
  getZVAdKitFolderPath: function() { return Module.fizzletAdKitFolder || ''; },
  showMoreGamesPage: function() {}
};

// "?record" in the address: the game is recorded from its start, and a button saves the recording (which
// ends it) as a file the desktop player replays: fizzlet --replay fizzlet.rec.
(function() {
  if (!new URLSearchParams(window.location.search).has('record')) return;
  var button = document.createElement('button');
  button.id = 'save-recording';
  button.textContent = /^zh\b/i.test(navigator.language || '') ? '保存录像' : 'Save recording';
  button.style.cssText = 'position:fixed;right:8px;top:8px;z-index:20;font:14px sans-serif;padding:6px 10px';
  button.addEventListener('click', function() {
    if (typeof Module === 'undefined' || !Module.ccall) return;
    var text = Module.ccall('fizzlet_page_take_recording', 'string', [], []);
    if (!text) return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'fizzlet.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
  });
  document.body.appendChild(button);
})();
