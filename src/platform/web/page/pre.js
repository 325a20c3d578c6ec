// The page's side of the game (compiled into tarnway.js ahead of the game): the game's options from
// the page's address, lasting storage mounted before the game reads a file, and the run's report.
//
//   index.html?scene=SceneInGame&autopilot&seconds=20&seed=1
//     -> tarnway --scene SceneInGame --autopilot --seconds 20 --seed 1
//
// Settings and progress live under /save, kept in the browser's IndexedDB; the game's data and fonts
// are packed into tarnway.data at the paths the desktop game reads them from.
var TARNWAY_SAVE = '/save';
var TARNWAY_REPORT = '/tmp/tarnway-report.json';

// Options a link must not set: where the game's files go, files it reads, and the servers it asks
// (anyone can send a player a link). They stay on the desktop's command line.
var TARNWAY_PAGE_REFUSED = ['data-dir', 'report', 'screenshot', 'input-script', 'headless', 'ads-server',
                            'remote-config'];

Module['arguments'] = (function() {
  var args = [];
  var params = new URLSearchParams(location.search);
  var given = {};
  params.forEach(function(value, name) {
    // Only option names, so a name is never taken for a value.
    if (!/^[a-z][a-z0-9-]*$/.test(name) || TARNWAY_PAGE_REFUSED.indexOf(name) >= 0) {
      console.warn('tarnway: page option "' + name + '" ignored');
      return;
    }
    given[name] = true;
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  args.push('--data-dir', TARNWAY_SAVE);
  if (given['seconds'] || given['frames']) args.push('--report', TARNWAY_REPORT);
  return args;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir(TARNWAY_SAVE);
  FS.mount(IDBFS, {}, TARNWAY_SAVE);
  addRunDependency('tarnway-save');
  FS.syncfs(true, function(error) {
    if (error) console.error('tarnway: the saved game could not be read from the browser storage: ' + error);
    removeRunDependency('tarnway-save');
  });
});

// One copy to IndexedDB at a time; a save made meanwhile is copied right after it, so the last save
// always reaches the storage. window.tarnwayStorageIdle() resolves once nothing is left to copy.
(function() {
  var running = false, again = false, waiting = [];
  Module['tarnwaySyncStorage'] = function() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) console.error('tarnway: the game could not be kept in the browser storage: ' + error);
      if (again) { again = false; Module['tarnwaySyncStorage'](); return; }
      var done = waiting; waiting = [];
      done.forEach(function(resolve) { resolve(); });
    });
  };
  window['tarnwayStorageIdle'] = function() {
    return new Promise(function(resolve) { if (running) waiting.push(resolve); else resolve(); });
  };
})();

Module['tarnwayRunEnded'] = function() {
  var report = null;
  try {
    report = JSON.parse(FS.readFile(TARNWAY_REPORT, {encoding: 'utf8'}));
  } catch (e) {
    report = {error: 'no run report: ' + e};
  }
  window['tarnwayReport'] = report;
  window.dispatchEvent(new CustomEvent('tarnwayreport', {detail: report}));
};
